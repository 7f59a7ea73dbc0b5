// halvorin: draws barcodes with the library on its built-in picture box and saves them as PNG.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli/draw_symbol.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/registration.h"
#include "cli/samples.h"
#include "halvorin/component/exports.h"
#include "halvorin/picturebox/output_file.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/picturebox/png.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace {

using namespace halvorin;

std::string readStandardInput() {
  std::ios::sync_with_stdio(false);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

cli::Symbology symbologyOf(cli::Command command) {
  switch (command) {
    case cli::Command::Code39:
      return cli::Symbology::Code39;
    case cli::Command::EAN13:
      return cli::Symbology::EAN13;
    case cli::Command::EAN8:
      return cli::Symbology::EAN8;
    case cli::Command::Pdf417:
      return cli::Symbology::Pdf417;
    default:
      return cli::Symbology::Code128;
  }
}

int drawOne(const cli::Options& options) {
  if (options.scale || options.quietZone.kind != cli::QuietZoneChoice::Kind::Standard ||
      options.format != cli::Format::Png || options.verify || options.strict) {
    throw cli::UsageError{
        "--scale, --quiet-zone, --format svg, --verify and --strict are not "
        "available in this build yet"};
  }
  cli::SymbolRequest request;
  request.symbology = symbologyOf(options.command);
  request.text = runtime::fromUtf8(options.textFromStdin ? readStandardInput() : options.text);
  request.barHeight = options.barHeight;
  request.caption = options.caption;
  request.checkCharacter = options.checkCharacter;
  request.lateBound = options.lateBound;
  request.dpi = options.dpi;

  // The trace is kept until the call has succeeded, so that a failed call leaves an old trace
  // file as it was.
  std::string traceLines;
  cli::TraceListener trace;
  if (options.tracePath) {
    trace = [&traceLines](const runtime::Operation& op) {
      traceLines += runtime::toJsonLine(op);
      traceLines += '\n';
    };
  }
  std::shared_ptr<picturebox::Picture> picture;
  try {
    picture = cli::drawSymbol(request, trace);
  } catch (...) {
    // Standard output has no old trace to keep, and the operations up to the failure show where
    // the call failed; the call's error is the one reported, whether or not this write works.
    if (options.tracePath == "-") {
      try {
        cli::writeStandardOutput(traceLines);
      } catch (const cli::OutputError&) {
      }
    }
    throw;
  }
  const std::vector<std::uint8_t> png = picturebox::encodePng(*picture, options.dpi, options.dpi);

  std::vector<cli::Output> outputs;
  if (options.tracePath) outputs.push_back({*options.tracePath, traceLines});
  outputs.push_back(
      {options.output, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())});
  cli::writeOutputs(outputs);
  std::cerr << "halvorin: wrote " << (options.output == "-" ? "standard output" : options.output)
            << " (" << picture->width() << " x " << picture->height() << " pixels)\n";
  return 0;
}

// A line of advice after errors whose classic description says little about the cause.
const char* hintFor(const std::vector<std::string>& args, std::int32_t number) {
  const bool code128 = !args.empty() && args[0] == "code128";
  if (code128 && number == 9) {
    return "Code 128 holds the printable ASCII characters, from space to '~'";
  }
  if (number == 7) return "the symbol is too large for the picture box";
  if (code128 && number == 380) return "the bar height must be positive";
  return nullptr;
}

int run(const std::vector<std::string>& args) {
  const cli::Options options = cli::parseOptions(args);
  switch (options.command) {
    case cli::Command::Help:
      std::cout << options.helpText;
      return 0;
    case cli::Command::Version:
      std::cout << "halvorin " << halvorinVersionResource.fileVersionText << '\n';
      return 0;
    case cli::Command::Register:
    case cli::Command::Unregister:
      return cli::changeRegistration(options.command == cli::Command::Register, std::cerr);
    case cli::Command::Samples:
      cli::writeSamples(options.output, options.dpi, std::cerr);
      return 0;
    case cli::Command::Code128:
    case cli::Command::Code39:
    case cli::Command::EAN13:
    case cli::Command::EAN8:
    case cli::Command::Pdf417:
      return drawOne(options);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli::guardStandardStreams();
  picturebox::installTemporaryFileCleanup();
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    const int status = run(args);
    cli::finishStandardOutput();
    return status;
  } catch (const cli::UsageError& e) {
    std::cerr << "halvorin: " << e.message << "\nTry 'halvorin "
              << (e.command.empty() ? "" : e.command + " ") << "--help'.\n";
    return 2;
  } catch (const runtime::Error& e) {
    std::cerr << "halvorin: error " << e.number() << " (" << runtime::toUtf8(e.source())
              << "): " << runtime::toUtf8(e.description()) << '\n';
    const auto* output = dynamic_cast<const cli::OutputError*>(&e);
    if (const char* hint = output ? output->hint().c_str() : hintFor(args, e.number()))
      std::cerr << "halvorin: hint: " << hint << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "halvorin: " << e.what() << '\n';
    return 1;
  }
}
