// halvorin: draws barcodes with the library on its built-in picture box and saves them as PNG
// or SVG.
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "api/render.h"
#include "cli/batch.h"
#include "cli/draw_symbol.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/print_size.h"
#include "cli/registration.h"
#include "cli/samples.h"
#include "cli/text_input.h"
#include "halvorin/component/exports.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "io/output_file.h"

namespace {

using namespace halvorin;

Symbology symbologyOf(cli::Command command) {
  switch (command) {
    case cli::Command::Code39:
      return Symbology::Code39;
    case cli::Command::EAN13:
      return Symbology::EAN13;
    case cli::Command::EAN8:
      return Symbology::EAN8;
    case cli::Command::Pdf417:
      return Symbology::PDF417;
    case cli::Command::UPCA:
      return Symbology::UPCA;
    case cli::Command::UPCE:
      return Symbology::UPCE;
    case cli::Command::ISBN:
      return Symbology::ISBN;
    case cli::Command::GS1_128:
      return Symbology::GS1_128;
    case cli::Command::SSCC:
      return Symbology::SSCC18;
    case cli::Command::ITF14:
      return Symbology::ITF14;
    default:
      return Symbology::Code128;
  }
}

QuietZone quietZoneOf(const cli::QuietZoneChoice& choice) {
  switch (choice.kind) {
    case cli::QuietZoneChoice::Kind::None:
      return QuietZone::none();
    case cli::QuietZoneChoice::Kind::Modules:
      return QuietZone::modules(choice.modules);
    case cli::QuietZoneChoice::Kind::Standard:
      break;
  }
  return {};
}

int drawOne(const cli::Options& options) {
  cli::SymbolRequest request;
  request.symbology = symbologyOf(options.command);
  request.lateBound = options.lateBound;
  request.vectors = cli::isVectorFormat(options.format);
  Options& o = request.options;
  o.caption = options.caption;
  o.scale = options.scale.value_or(0);
  if (options.barHeightGiven) o.barHeight = options.barHeight;
  o.dpi = options.dpi;
  o.xDimension = options.xDimensionMm;
  o.printerDpi = options.printerDpi;
  if (!options.captionFont.empty()) o.captionFont = options.captionFont.c_str();
  o.captionPoints = options.captionPoints;
  o.quietZone = quietZoneOf(options.quietZone);
  o.checkCharacter = options.checkCharacter;
  if (options.addOn) o.addOn = options.addOn->c_str();
  o.bearerFrame = options.bearerFrame;
  o.verify = options.verify;
  o.strict = options.strict;
  cli::applyPdf417Choice(options.pdf417, o);
  if (options.textFromStdin) {
    cli::ReadText read = cli::readText(0, "standard input");
    if (read.tooLong) api::refuseLongText(request.symbology, read.length, o);
    request.text = runtime::fromUtf8(read.bytes);
  } else {
    request.text = runtime::fromUtf8(options.text);
  }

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
  std::optional<Image> image;
  try {
    image = cli::drawSymbol(request, trace);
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
  for (const Warning& warning : image->warnings()) {
    std::cerr << "halvorin: warning: " << warning.message << '\n';
  }
  const std::string picture = cli::encodedAs(*image, options.format);

  std::vector<cli::Output> outputs;
  if (options.tracePath) outputs.push_back({*options.tracePath, traceLines});
  outputs.push_back({options.output, picture});
  cli::writeOutputs(outputs);
  const std::string written = options.output == "-" ? "standard output" : options.output;
  if (options.xDimensionMm) {
    std::cerr << "halvorin: " << cli::printSizeLine(written, *image, request.symbology) << '\n';
  } else {
    std::cerr << "halvorin: wrote " << written << " (" << image->width() << " x " << image->height()
              << " pixels)\n";
  }
  if (options.verbose && image->pdf417()) std::cerr << cli::describeLayout(*image->pdf417());
  return 0;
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
    case cli::Command::Batch:
      return cli::runBatch(options, std::cerr);
    case cli::Command::Code128:
    case cli::Command::Code39:
    case cli::Command::EAN13:
    case cli::Command::EAN8:
    case cli::Command::Pdf417:
    case cli::Command::UPCA:
    case cli::Command::UPCE:
    case cli::Command::ISBN:
    case cli::Command::GS1_128:
    case cli::Command::SSCC:
    case cli::Command::ITF14:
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
  } catch (const halvorin::Error& e) {
    std::cerr << "halvorin: error " << e.number() << " (" << e.source() << "): " << e.description()
              << '\n';
    if (!e.detail().empty()) std::cerr << "halvorin: hint: " << e.detail() << '\n';
    return 1;
  } catch (const runtime::Error& e) {
    std::cerr << "halvorin: error " << e.number() << " (" << runtime::toUtf8(e.source())
              << "): " << runtime::toUtf8(e.description()) << '\n';
    if (const auto* output = dynamic_cast<const cli::OutputError*>(&e)) {
      std::cerr << "halvorin: hint: " << output->hint() << '\n';
    }
    return 1;
  } catch (const std::bad_alloc&) {
    const halvorin::Error e = api::outOfMemory();
    std::cerr << "halvorin: error " << e.number() << " (" << e.source() << "): " << e.description()
              << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "halvorin: " << e.what() << '\n';
    return 1;
  }
}
