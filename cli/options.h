// The command line of `halvorin`, parsed into what the host needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halvorin::cli {

enum class Command {
  Help,
  Version,
  Code128,
  Code39,
  EAN13,
  EAN8,
  Pdf417,
  Samples,
  Register,
  Unregister
};

struct Options {
  Command command = Command::Help;
  double barHeight = 1.0;  // the method's zBarH (a whole number for EAN)
  bool caption = false;
  bool checkCharacter = false;  // code39 --check
  double dpi = 96.0;
  std::optional<std::string> tracePath;  // "-" for standard output
  std::string output;                    // PNG path, "-" for standard output; a folder for samples
  std::string text;                      // UTF-8; "-" was replaced by standard input
  bool textFromStdin = false;
  // Draw through the component runtime: registry, dlopen, class factory, calls by name.
  bool lateBound = false;
};

// A mistake in the command line: printed with the usage hint, exit status 2.
struct UsageError {
  std::string message;
};

// Parses argv (without the program name). Throws UsageError.
Options parseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string helpText();

}  // namespace halvorin::cli
