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
#include "cli/command_line.h"
#include "cli/draw_symbol.h"
#include "cli/output.h"
#include "cli/pdf417_layout.h"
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

int drawOne(const cli::CommandLine& line) {
  const cli::HostOptions& host = line.host;
  cli::SymbolRequest request;
  request.symbology = line.symbology;
  request.options = line.options;
  request.lateBound = host.lateBound;
  request.vectors = cli::isVectorFormat(host.format);
  if (host.textFromStdin) {
    cli::ReadText read = cli::readText(0, "standard input");
    if (read.tooLong) api::refuseLongText(request.symbology, read.length, request.options);
    request.text = runtime::fromUtf8(read.bytes);
  } else {
    request.text = runtime::fromUtf8(host.text);
  }

  // The trace is kept until the call has succeeded, so that a failed call leaves an old trace
  // file as it was.
  std::string traceLines;
  cli::TraceListener trace;
  if (host.tracePath) {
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
    if (host.tracePath == "-") {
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
  const std::string picture = cli::encodedAs(*image, host.format);

  std::vector<cli::Output> outputs;
  if (host.tracePath) outputs.push_back({*host.tracePath, traceLines});
  outputs.push_back({host.output, picture});
  cli::writeOutputs(outputs);
  const std::string written = host.output == "-" ? "standard output" : host.output;
  if (line.options.xDimension) {
    std::cerr << "halvorin: " << cli::printSizeLine(written, *image, request.symbology) << '\n';
  } else {
    std::cerr << "halvorin: wrote " << written << " (" << image->width() << " x " << image->height()
              << " pixels)\n";
  }
  if (host.verbose && image->pdf417()) std::cerr << cli::describeLayout(*image->pdf417());
  return 0;
}

int run(const std::vector<std::string>& args) {
  const cli::CommandLine line = cli::parseCommandLine(args);
  switch (line.command) {
    case cli::Command::Help:
      std::cout << line.helpText;
      return 0;
    case cli::Command::Version:
      std::cout << "halvorin " << halvorinVersionResource.fileVersionText << '\n';
      return 0;
    case cli::Command::Register:
    case cli::Command::Unregister:
      return cli::changeRegistration(line.command == cli::Command::Register, std::cerr);
    case cli::Command::Samples:
      cli::writeSamples(line.host.output, line.options.dpi, std::cerr);
      return 0;
    case cli::Command::Batch:
      return cli::runBatch(line, std::cerr);
    case cli::Command::Draw:
      return drawOne(line);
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
