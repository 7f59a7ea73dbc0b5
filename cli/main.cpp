// halvorin: draws barcodes with the library on its built-in picture box and saves them as PNG.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/draw_symbol.h"
#include "cli/options.h"
#include "cli/registration.h"
#include "cli/samples.h"
#include "halvorin/component/exports.h"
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

// Where --trace writes: a file, or standard output.
class TraceSink {
 public:
  explicit TraceSink(const std::string& path) {
    if (path != "-") {
      file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
      if (!*file_) throw std::runtime_error("cannot write the trace file '" + path + "'");
    }
  }
  std::ostream& stream() { return file_ ? *file_ : std::cout; }

 private:
  std::unique_ptr<std::ofstream> file_;
};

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
  cli::SymbolRequest request;
  request.symbology = symbologyOf(options.command);
  request.text = runtime::fromUtf8(options.textFromStdin ? readStandardInput() : options.text);
  request.barHeight = options.barHeight;
  request.caption = options.caption;
  request.checkCharacter = options.checkCharacter;
  request.lateBound = options.lateBound;
  request.dpi = options.dpi;

  std::unique_ptr<TraceSink> sink;
  cli::TraceListener trace;
  if (options.tracePath) {
    sink = std::make_unique<TraceSink>(*options.tracePath);
    trace = [out = &sink->stream()](const runtime::Operation& op) {
      *out << runtime::toJsonLine(op) << '\n';
    };
  }
  const auto picture = cli::drawSymbol(request, trace);
  if (sink) sink->stream().flush();

  if (options.output == "-") {
    const auto png = picturebox::encodePng(*picture, options.dpi, options.dpi);
    std::cout.write(reinterpret_cast<const char*>(png.data()),
                    static_cast<std::streamsize>(png.size()));
    std::cout.flush();
  } else {
    picturebox::savePng(*picture, options.output, options.dpi, options.dpi);
  }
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
      std::cout << cli::helpText();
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
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return run(args);
  } catch (const cli::UsageError& e) {
    std::cerr << "halvorin: " << e.message << "\nTry 'halvorin --help'.\n";
    return 2;
  } catch (const runtime::Error& e) {
    std::cerr << "halvorin: error " << e.number() << " (" << runtime::toUtf8(e.source())
              << "): " << runtime::toUtf8(e.description()) << '\n';
    if (const char* hint = hintFor(args, e.number()))
      std::cerr << "halvorin: hint: " << hint << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "halvorin: " << e.what() << '\n';
    return 1;
  }
}
