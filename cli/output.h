// Where the command's output goes, written so that none is lost or misplaced: files the picture
// box's careful way (output_file.h), standard output with every write checked.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvorin/runtime/error.h"

namespace halvorin::cli {

// A failure to write an output: the runtime's error, and a line for the user saying what could
// not be written and why.
class OutputError : public runtime::Error {
 public:
  OutputError(const runtime::Error& error, std::string hint)
      : runtime::Error(error), hint_(std::move(hint)) {}
  const std::string& hint() const noexcept { return hint_; }

 private:
  std::string hint_;
};

// Run first in main. A standard stream the command was started without (`>&-`) gets a
// descriptor that cannot be written, so that no file the command opens takes its number (and
// receives what was meant for standard output), and writing standard output still fails.
void guardStandardStreams();

// Writes all of `bytes` to standard output; raises OutputError 57 "Device I/O error".
void writeStandardOutput(std::string_view bytes);

// Run last in main: flushes what the standard streams hold and closes standard output,
// checking both, so that `--help >/dev/full` fails too; raises OutputError.
void finishStandardOutput();

// One output of a command: a file path, or "-" for standard output, and its bytes.
struct Output {
  std::string destination;
  std::string_view bytes;
};

// Writes every output so that a failure changes no file: the files are written first (to
// temporaries, or in place when they are devices or FIFOs), then standard output, and only then
// are the temporaries renamed into place. Raises OutputError.
void writeOutputs(std::span<const Output> outputs);

}  // namespace halvorin::cli
