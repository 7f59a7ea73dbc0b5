// The command line of `halvorin`, parsed straight into the library's options and the few things
// only the command line has (where the picture goes, the trace, batch's file and threads).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output_format.h"
#include "cli/usage_error.h"
#include "halvorin/halvorin.h"

namespace halvorin::cli {

// What the library does not take: where the picture goes, how it is drawn, batch's file.
struct HostOptions {
  Format format = Format::Png;  // from -o's extension, or --format
  // The file, "-" for standard output; the folder for samples and batch.
  std::string output;
  std::optional<std::string> tracePath;  // "-" for standard output
  std::string text;                      // UTF-8; "-" was replaced by standard input
  bool textFromStdin = false;
  // Draw through the component runtime: registry, dlopen, class factory, calls by name.
  bool lateBound = false;
  bool verbose = false;     // pdf417: say what the symbol was drawn with
  std::string input;        // batch: the file of texts, "-" for standard input
  std::optional<int> jobs;  // batch: the threads to draw on (empty: one per core)
  bool overwrite = false;   // batch: remove an earlier run's symbols from the folder first
};

struct CommandLine {
  Command command = Command::Help;
  // For Command::Help: the help asked for (the whole program's or one command's).
  std::string helpText;
  // What the symbol commands draw, and batch's -s.
  Symbology symbology = Symbology::Code128;
  // As the library takes them. The texts they point to (the caption font, the add-on) are kept
  // by keep(), and live as long as any copy of this command line.
  halvorin::Options options;
  HostOptions host;

  // A copy of `text` that stays where it is however this command line is copied or moved.
  const char* keep(std::string text);

 private:
  std::vector<std::shared_ptr<const std::string>> kept_;
};

// Parses argv (without the program name). Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace halvorin::cli
