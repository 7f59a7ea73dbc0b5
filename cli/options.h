// The command line of `halvorin`, parsed into what the host needs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/pdf417_options.h"

namespace halvorin::cli {

enum class Command {
  Help,
  Version,
  Code128,
  Code39,
  EAN13,
  EAN8,
  Pdf417,
  UPCA,
  UPCE,
  ISBN,
  GS1_128,
  SSCC,
  ITF14,
  Samples,
  Register,
  Unregister,
  Batch
};

enum class Format { Png, Svg, Pdf, Eps };

inline constexpr Format kFormats[] = {Format::Png, Format::Svg, Format::Pdf, Format::Eps};

// The file name extension of a format, without its dot: "png", "svg", "pdf", "eps".
const char* extensionOf(Format format);
// Whether the format is drawn from the symbol's vectors (all but PNG).
inline bool isVectorFormat(Format format) { return format != Format::Png; }

// How much white goes around the symbol: the symbology's standard quiet zone, none at all (the
// surface's picture exactly), or a number of modules.
struct QuietZoneChoice {
  enum class Kind { Standard, None, Modules } kind = Kind::Standard;
  int modules = 0;
};

struct Options {
  Command command = Command::Help;
  std::string
      helpText;  // for Command::Help: the help asked for (the whole program's or one command's)
  double barHeight = 1.0;       // inches
  bool barHeightGiven = false;  // --bar-height was on the command line
  bool caption = false;
  bool checkCharacter = false;       // code39 --check
  std::optional<std::string> addOn;  // --add-on: ean13, upca, upce and isbn
  bool bearerFrame = true;           // itf14 --bearer frame|bars
  double dpi = 96.0;
  std::optional<int> scale;  // empty: the symbology's default
  // --x-dim, in millimetres, and --printer-dpi: the module as whole printer dots.
  std::optional<double> xDimensionMm;
  double printerDpi = 300.0;
  // --font and --font-size: the caption's family (empty: the symbology's) and points.
  std::string captionFont;
  std::optional<double> captionPoints;
  QuietZoneChoice quietZone;
  Format format = Format::Png;  // from -o's extension, or --format
  bool verify = false;
  bool strict = false;                   // pdf417: a character outside the code page is an error
  Pdf417Choice pdf417;                   // pdf417: encoding, level, columns, rows, row height
  bool verbose = false;                  // pdf417: say what the symbol was drawn with
  std::optional<std::string> tracePath;  // "-" for standard output
  std::string output;                    // the file, "-" for standard output; a folder for samples
  std::string text;                      // UTF-8; "-" was replaced by standard input
  bool textFromStdin = false;
  // Draw through the component runtime: registry, dlopen, class factory, calls by name.
  bool lateBound = false;
  // batch: the symbol command whose symbology every line is drawn in, the file of texts ("-"
  // for standard input; `output` is the folder), and the threads to draw on (empty: one per
  // core).
  Command symbology = Command::Code128;
  std::string input;
  std::optional<int> jobs;
  bool overwrite = false;  // batch: remove an earlier run's symbols from the folder first
};

// A mistake in the command line: printed with the usage hint, exit status 2.
struct UsageError {
  explicit UsageError(std::string text, std::string commandName = {})
      : message(std::move(text)), command(std::move(commandName)) {}
  std::string message;
  std::string command;  // the command whose help to point to, or empty for the whole program's
};

// Parses argv (without the program name). Throws UsageError.
Options parseOptions(const std::vector<std::string>& args);

// The text of --help for the whole program.
std::string helpText();

}  // namespace halvorin::cli
