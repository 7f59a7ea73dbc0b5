#include "cli/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "cli/lengths.h"

namespace halvorin::cli {
namespace {

constexpr const char* kProgram = "halvorin";

struct CommandInfo {
  Command command;
  const char* name;
  const char* description;
  const char* textName;  // the positional's name in the help, or nullptr for none
  const char* textHelp;
};

constexpr std::array kCommands = {
    CommandInfo{Command::Code128, "code128", "Draws a Code 128 symbol (code sets B and C).", "TEXT",
                "printable ASCII characters, from space to '~'"},
    CommandInfo{Command::Code39, "code39",
                "Draws a Code 39 symbol, optionally with its modulo-43 check character.", "TEXT",
                "digits, upper-case letters, space and - . $ / + %; asterisks are dropped"},
    CommandInfo{Command::EAN13, "ean13",
                "Draws an EAN-13 symbol from its 12 data digits; the check digit is computed.",
                "DIGITS", "the 12 data digits"},
    CommandInfo{Command::EAN8, "ean8",
                "Draws an EAN-8 symbol from its 7 data digits; the check digit is computed.",
                "DIGITS", "the 7 data digits"},
    CommandInfo{Command::Pdf417, "pdf417",
                "Draws a PDF417 symbol, printed in the barcode font \"Code PDF417\".", "TEXT",
                "any text; characters go through Windows-1252, and one it cannot hold becomes '?'"},
    CommandInfo{Command::UPCA, "upca",
                "Draws a UPC-A symbol from its 11 data digits, or 12 with the check digit.",
                "DIGITS", "11 digits, or 12 whose last is the check digit"},
    CommandInfo{Command::UPCE, "upce",
                "Draws a UPC-E symbol from 6 digits, 7 (the number system, 0 or 1, first), 8 "
                "(with the check digit), or the UPC-A number it stands for.",
                "DIGITS", "6, 7 or 8 digits, or a UPC-A number of 11 or 12 that has a UPC-E form"},
    CommandInfo{Command::ISBN, "isbn",
                "Draws the EAN-13 symbol of an ISBN-13 or ISBN-10, with the ISBN above the bars.",
                "ISBN", "an ISBN-13 or ISBN-10, its groups optionally separated by hyphens"},
    CommandInfo{Command::GS1_128, "gs1-128",
                "Draws a GS1-128 symbol of element strings, each AI checked against the GS1 "
                "table.",
                "DATA", "element strings such as (01)09521234543213(10)ABC123, or in [ ]"},
    CommandInfo{Command::SSCC, "sscc",
                "Draws the SSCC-18 of a shipping container as GS1-128 with AI (00).", "DIGITS",
                "17 digits, or 18 whose last is the check digit"},
    CommandInfo{Command::ITF14, "itf14",
                "Draws an ITF-14 symbol of a GTIN-14 with its bearer bars.", "DIGITS",
                "13 digits, or 14 whose last is the check digit"},
    CommandInfo{Command::Samples, "samples",
                "Draws sample symbols of every symbology into a folder (default: samples).",
                nullptr, nullptr},
    CommandInfo{Command::Register, "register",
                "Records the class Halvorin.quenBarcode and this library in the component "
                "registry ($HALVORIN_REGISTRY, else $XDG_CONFIG_HOME/halvorin/registry or "
                "~/.config/halvorin/registry), so that hosts can create it by name.",
                nullptr, nullptr},
    CommandInfo{Command::Unregister, "unregister", "Removes exactly those registry entries again.",
                nullptr, nullptr},
    CommandInfo{Command::Batch, "batch",
                "Draws one symbol for every line of a file into a folder, on every core.", "FILE",
                "the texts, one a line, UTF-8 ('-' for standard input); empty lines are "
                "skipped"},
};

bool isSymbol(Command command) {
  return command == Command::Code128 || command == Command::Code39 || command == Command::EAN13 ||
         command == Command::EAN8 || command == Command::Pdf417 || command == Command::UPCA ||
         command == Command::UPCE || command == Command::ISBN || command == Command::GS1_128 ||
         command == Command::SSCC || command == Command::ITF14;
}

// A method of the component: what --late-bound and --trace call.
bool isComponentMethod(Command command) {
  return command == Command::Code128 || command == Command::Code39 || command == Command::EAN13 ||
         command == Command::EAN8 || command == Command::Pdf417;
}

bool takesAddOn(Command command) {
  return command == Command::EAN13 || command == Command::UPCA || command == Command::UPCE ||
         command == Command::ISBN;
}

constexpr const char* kSymbologyNames =
    "code128, code39, ean13, ean8, pdf417, upca, upce, isbn, gs1-128, sscc or itf14";

bool isLinear(Command command) { return isSymbol(command) && command != Command::Pdf417; }

const CommandInfo* commandNamed(std::string_view name) {
  for (const CommandInfo& info : kCommands) {
    if (name == info.name) return &info;
  }
  return nullptr;
}

// The values as given, before they are checked; each command binds the ones it takes.
struct RawValues {
  std::string barHeight;
  std::string dpi;
  std::string scale;
  std::string quietZone;
  std::string xDimension;
  std::string printerDpi;
  std::string font;
  std::string fontSize;
  std::string format;
  std::string trace;
  std::string output;
  std::string text;
  std::vector<std::string> extraTexts;
  std::string symbology;  // batch
  std::string jobs;       // batch
  bool caption = false;
  bool check = false;
  bool verify = false;
  bool strict = false;
  bool lateBound = false;
  bool overwrite = false;  // batch
  bool verbose = false;
  std::string addOn;
  std::string bearer;
  Pdf417Values pdf417;
};

const char* const kFooter =
    R"(TEXT is UTF-8. "-" reads the text from standard input exactly as given (a trailing line
break is part of the text); "--" ends the options, so a text may begin with a dash. Options
take their value as "--dpi 300", "--dpi=300" or, for -o, "-oFILE".

Errors print "halvorin: error NUMBER (SOURCE): DESCRIPTION" and exit with status 1;
a mistake in the command line exits with status 2.)";

// The whole program's help ends with what a manual page has beyond the options; the page is
// written from this help, so each heading becomes a section of it.
const char* const kProgramFooter = R"(
Examples:
  halvorin ean13 --dpi 300 --caption -o label.png 400638133393
      A retail label for a 300 dpi printer: EAN-13 with its digits under the
      bars.
  halvorin code128 --dpi 203.2 --caption -o parcel.png "PARCEL 0042-7781"
      A shipping label for a printer of 8 dots a millimetre: Code 128 with its
      text.
  halvorin pdf417 --strict -o ticket.svg "Seat 14C, gate 3, 24.12.2026 19:30"
      A ticket as SVG: PDF417, refused rather than drawn with '?' for a
      character that Windows-1252 cannot hold.
  halvorin batch -s code39 --check --caption -o labels parts.txt
      A batch: a Code 39 symbol with its check character for every line of
      parts.txt, written to the folder labels, each file named by its line's number.
  halvorin code128 --scale 1 --verify -o small.png "AB-1234"
      Reading back: small.png is written only if a decoder reads exactly AB-1234
      from the symbol; otherwise nothing is written and the status is 1.

Exit status:
  0   the symbol was drawn and written; batch: every line was
  1   an error, printed as above: the library refused the text or the
      options, a file could not be written, or the symbol did not read back;
      a file it would have replaced is left as it was; batch: at least one
      line failed, and the others were written
  2   a mistake in the command line, named with the help to read; nothing was
      drawn or written

Environment:
  HALVORIN_REGISTRY   the component registry file that register, unregister and
                      --late-bound use
  XDG_CONFIG_HOME     the registry is $XDG_CONFIG_HOME/halvorin/registry when
                      HALVORIN_REGISTRY is not set (an absolute folder only)
  HOME                the registry is ~/.config/halvorin/registry when neither
                      is set
  FONTCONFIG_FILE     as for every program that uses fontconfig: where the
                      caption font "DejaVu Sans" is looked for

Files:
  ~/.config/halvorin/registry
                      the component registry, a text file of the classes and
                      their libraries
  /usr/share/fonts/truetype/halvorin/CodePDF417.ttf
                      the barcode font "Code PDF417" that PDF417 is printed
                      in, found beside the library wherever the install goes
  /usr/share/doc/halvorin/README.md
                      the library and the command line in full: the methods,
                      their errors, the picture box, the component registry
  /usr/share/doc/halvorin/CHANGELOG.md
                      what each version brought
The paths are those of the package; an install elsewhere has them under its own
prefix.)";

const char* const kBatchFooter =
    R"(Each line of FILE is drawn as one symbol (a carriage return before the line break is
dropped) and written to DIR as its line number, padded to one width so that the files sort:
line 7 of 10000 is DIR/00007.png. A line that fails is reported with its number and the
library's error, and the others are drawn all the same; each warning is shown once. A progress
bar shows on a terminal, and a summary ends the run (symbols, seconds, symbols per second).
Failures are reported in line order: the first 30 different ones in full (one with the error
and hint of a failure shown is only counted), then how many more, and how many lines failed
with each error and on which line first. A folder that already holds symbols (files named by a
number, .png, .svg, .pdf or .eps) is refused, so that two runs never mix; --overwrite removes
those files, and nothing else, before drawing. FILE is read as it is drawn, standard input by
way of an unnamed temporary file; a line longer than any symbol holds is refused without being
kept.
The exit status is 1 when a line failed, 2 for a mistake in the command line.)";

const char* const kSynopsis = R"(Usage:
  halvorin code128 [--bar-height H] [--caption] [PICTURE] [OUTPUT] TEXT
  halvorin code39 [--check] [--bar-height H] [--caption] [PICTURE] [OUTPUT] TEXT
  halvorin ean13 [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin ean8 [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin upca | upce | isbn [--add-on DIGITS] [--bar-height H] [--caption] [PICTURE] [OUTPUT]
                 DIGITS
  halvorin gs1-128 | sscc [--bar-height H] [--caption] [PICTURE] [OUTPUT] DATA
  halvorin itf14 [--bearer frame|bars] [--bar-height H] [--caption] [PICTURE] [OUTPUT] DIGITS
  halvorin pdf417 [--strict] [PICTURE] [OUTPUT] TEXT
  halvorin samples [--dpi DPI] [-o DIR]
  halvorin batch [-s SYMBOLOGY] [--jobs N] [SYMBOL] [PICTURE] [-o DIR] [--format png|svg|pdf|eps]
                 [--overwrite] [--verify] FILE
  halvorin register | unregister
  halvorin --help | --version | COMMAND --help
where PICTURE is [--scale N] [--quiet-zone Z] [--dpi DPI], SYMBOL the symbol options of the
symbology (--bar-height H, --caption, --check, --strict)
and OUTPUT is [--verify] [--late-bound] [--trace FILE] [-o FILE] [--format F]

Draws a barcode with the Halvorin library on its built-in picture box and saves it as PNG, SVG,
PDF or EPS (F: png, svg, pdf or eps).)";

// Lines of help kept within 80 columns: descriptions are wrapped beside their names.
constexpr std::size_t kNameColumn = 24;
constexpr std::size_t kLineWidth = 80;

std::string wrapped(const std::string& text) {
  std::string out;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t word = end - start;
    if (lineLength > 0 && lineLength + 1 + word > kLineWidth - kNameColumn) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out.append(text, start, word);
    lineLength += word;
    start = end + 1;
  }
  return out;
}

class WrappingFormatter : public CLI::Formatter {
 public:
  WrappingFormatter() { column_width(kNameColumn); }
  std::string make_option_desc(const CLI::Option* option) const override {
    return wrapped(CLI::Formatter::make_option_desc(option));
  }
  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true), wrapped(sub->get_description()),
                             kNameColumn);
    return out.str();
  }
};

// Every command's options bound to one set of raw values: only one command is parsed.
class Parser {
 public:
  Parser() : app_(kSynopsis, kProgram) {
    app_.formatter(std::make_shared<WrappingFormatter>());
    app_.footer(std::string("\n") + kFooter + "\n" + kProgramFooter);
    // Both are handled before the commands are parsed; they are here for the help.
    app_.add_flag("--version", shownOnly_, "print the library's version and exit");
    app_.add_flag("--late-bound", shownOnly_,
                  "(before or after the command) draw through the component registry; see the "
                  "symbol commands' help");
    app_.require_subcommand(0, 1);
    for (const CommandInfo& info : kCommands) addCommand(info);
  }

  CLI::App& app() { return app_; }
  CLI::App& command(const CommandInfo& info) { return *app_.get_subcommand(info.name); }
  RawValues& values() { return values_; }

 private:
  void addCommand(const CommandInfo& info) {
    CLI::App* sub = app_.add_subcommand(info.name, info.description);
    sub->allow_extras();  // unknown options and extra texts get our own messages
    const Command c = info.command;
    if (isLinear(c)) {
      sub->add_option("--bar-height", values_.barHeight,
                      "bar height: inches, a number such as 0.5 or 1.25 that is not negative, "
                      "or with a unit (15mm, 0.5in); default 1 in, for EAN 22.85 mm times the "
                      "magnification")
          ->type_name("H")
          ->group("Symbol");
      sub->add_flag("--caption", values_.caption, "print the text under the bars")->group("Symbol");
      addCaptionFontOptions(*sub);
    }
    if (c == Command::Code39) {
      sub->add_flag("--check", values_.check, "append the modulo-43 check character")
          ->group("Symbol");
    }
    if (takesAddOn(c)) addAddOnOption(*sub, "");
    if (c == Command::ITF14) addBearerOption(*sub, "");
    if (isSymbol(c)) {
      sub->add_option("--scale", values_.scale,
                      "device pixels per picture-box pixel, a whole number from 1 to 32: a "
                      "linear symbol's module is N pixels wide; default 2 for the linear codes, "
                      "1 for pdf417")
          ->type_name("N")
          ->group("Picture");
      sub->add_option("--quiet-zone", values_.quietZone,
                      "white margin around the symbol's bars: 'none' for the ink's bounds "
                      "exactly, or a whole number of modules from 0 to 1000; default the "
                      "symbology's standard (10 modules for "
                      "Code 128 and Code 39, 11 left and 7 right for EAN-13, 7 for EAN-8, 2 for "
                      "PDF417)")
          ->type_name("Z")
          ->group("Picture");
    }
    if (isSymbol(c)) addPrintSizeOptions(*sub);
    if (isSymbol(c) || c == Command::Samples) {
      sub->add_option("--dpi", values_.dpi,
                      "picture-box pixels per inch, a number from 1 to 14400 that may have a "
                      "fraction, such as 203.2 (default 96): the bar height and the caption's "
                      "points become pixels at it, and the picture states DPI x scale pixels "
                      "per inch")
          ->type_name("DPI")
          ->group("Picture");
    }
    if (isSymbol(c)) {
      sub->add_option("-o,--output", values_.output,
                      std::string("the file to write, .png, .svg, .pdf or .eps (default ") +
                          info.name + ".png); '-' for standard output")
          ->type_name("FILE")
          ->group("Output");
      sub->add_option("--format", values_.format,
                      "png, svg, pdf or eps, in any case, for standard output or a name "
                      "without an extension")
          ->type_name("FORMAT")
          ->group("Output");
      sub->add_option("--trace", values_.trace,
                      "write every operation the library makes on the surface and the screen as "
                      "JSON Lines ('-' for standard output)")
          ->type_name("FILE")
          ->group("Output");
      sub->add_flag("--verify", values_.verify,
                    "read the symbol back with a decoder and write nothing unless it gives "
                    "exactly the text")
          ->group("Checks");
      if (c == Command::Pdf417) {
        sub->add_flag("--strict", values_.strict,
                      "refuse a text with characters Windows-1252 cannot hold, instead of "
                      "warning and drawing them as '?'")
            ->group("Checks");
        addPdf417Options(*sub, values_.pdf417, "Symbol");
        sub->add_flag("--verbose", values_.verbose,
                      "say what the symbol was drawn with: its level, columns, rows and codewords")
            ->group("Output");
      }
      sub->add_flag("--late-bound", values_.lateBound,
                    "create Halvorin.quenBarcode by name from the component registry (loading "
                    "its library) and call the method by name, as a host that does not link the "
                    "library does")
          ->group("Component");
      sub->add_option("text", values_.text, info.textHelp)->type_name(info.textName);
    } else if (c == Command::Batch) {
      addBatchOptions(*sub, info);
    } else if (c == Command::Samples) {
      sub->add_option("-o,--output", values_.output, "the folder (default samples)")
          ->type_name("DIR")
          ->group("Output");
    }
    sub->footer(isSymbol(c)           ? std::string("\n") + kFooter
                : c == Command::Batch ? std::string("\n") + kBatchFooter
                                      : std::string());
  }

  void addCaptionFontOptions(CLI::App& sub) {
    sub.add_option("--font", values_.font,
                   "the caption's font family (default OCR-B for EAN, a sans for the others)")
        ->type_name("FAMILY")
        ->group("Symbol");
    sub.add_option("--font-size", values_.fontSize,
                   "the caption's size in points (default in proportion to the module)")
        ->type_name("PT")
        ->group("Symbol");
  }

  void addAddOnOption(CLI::App& sub, const std::string& which) {
    sub.add_option("--add-on", values_.addOn,
                   which +
                       "an EAN-2 or EAN-5 add-on of 2 or 5 digits after the symbol, its "
                       "digits above it")
        ->type_name("DIGITS")
        ->group("Symbol");
  }

  void addBearerOption(CLI::App& sub, const std::string& which) {
    sub.add_option("--bearer", values_.bearer,
                   which +
                       "'frame' (the default) for bearer bars all around the symbol, 'bars' "
                       "for a bar above and below only")
        ->type_name("frame|bars")
        ->group("Symbol");
  }

  void addPrintSizeOptions(CLI::App& sub) {
    sub.add_option("--x-dim", values_.xDimension,
                   "the module's width (0.33mm, 13mil, 0.013in): the nearest whole number of "
                   "printer dots, instead of --dpi and --scale")
        ->type_name("X")
        ->group("Picture");
    sub.add_option("--printer-dpi", values_.printerDpi,
                   "the printer's dots per inch for --x-dim (default 300)")
        ->type_name("N")
        ->group("Picture");
  }

  // batch takes the options of every symbol command, for the symbology it is given.
  void addBatchOptions(CLI::App& sub, const CommandInfo& info) {
    addPrintSizeOptions(sub);
    addCaptionFontOptions(sub);
    sub.add_option("-s,--symbology", values_.symbology,
                   "code128 (the default), code39, ean13, ean8, pdf417, upca, upce, isbn, "
                   "gs1-128, sscc or itf14: what every line is drawn as")
        ->type_name("NAME")
        ->group("Symbol");
    sub.add_option("--bar-height", values_.barHeight,
                   "the linear codes: bar height in inches, a number such as 0.5 (default 1), "
                   "as for their commands")
        ->type_name("H")
        ->group("Symbol");
    sub.add_flag("--caption", values_.caption, "the linear codes: print the text under the bars")
        ->group("Symbol");
    sub.add_flag("--check", values_.check, "code39: append the modulo-43 check character")
        ->group("Symbol");
    addAddOnOption(sub, "ean13, upca, upce and isbn: ");
    addBearerOption(sub, "itf14: ");
    sub.add_flag("--strict", values_.strict,
                 "pdf417: refuse a line with characters Windows-1252 cannot hold")
        ->group("Symbol");
    addPdf417Options(sub, values_.pdf417, "Symbol (pdf417)");
    sub.add_option("--scale", values_.scale,
                   "device pixels per picture-box pixel, a whole number from 1 to 32, as for "
                   "the symbol commands")
        ->type_name("N")
        ->group("Picture");
    sub.add_option("--quiet-zone", values_.quietZone,
                   "'none' or a whole number of modules from 0 to 1000, as for the symbol "
                   "commands")
        ->type_name("Z")
        ->group("Picture");
    sub.add_option("--dpi", values_.dpi,
                   "picture-box pixels per inch, a number from 1 to 14400 that may have a "
                   "fraction (default 96), as for the symbol commands")
        ->type_name("DPI")
        ->group("Picture");
    sub.add_option("-o,--output", values_.output, "the folder to write into (default batch)")
        ->type_name("DIR")
        ->group("Output");
    sub.add_option("--format", values_.format, "png (the default), svg, pdf or eps")
        ->type_name("FORMAT")
        ->group("Output");
    sub.add_flag("--overwrite", values_.overwrite,
                 "draw into a folder that holds an earlier run's symbols, removing them first "
                 "(only files named as a run names them, a number and .png, .svg, .pdf or .eps)")
        ->group("Output");
    sub.add_flag("--verify", values_.verify,
                 "read every symbol back with a decoder; a line that does not read back exactly "
                 "fails")
        ->group("Checks");
    sub.add_option("-j,--jobs", values_.jobs,
                   "threads to draw on, a whole number from 1 to 1024 (default: one for every "
                   "core)")
        ->type_name("N")
        ->group("Output");
    sub.add_option("file", values_.text, info.textHelp)->type_name(info.textName);
  }

  CLI::App app_;
  RawValues values_;
  bool shownOnly_ = false;
};

// The edit distance between two names, for suggestions.
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "; did you mean 'X'?" for the nearest candidate within a few edits, or nothing.
std::string suggestion(std::string_view given, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(2, given.size() / 3) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t d = distance(given, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best.empty() ? std::string() : "; did you mean '" + best + "'?";
}

std::vector<std::string> optionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

// True when the command has the option and it was on the command line.
bool given(const CLI::App& sub, const std::string& name) {
  const CLI::Option* option = sub.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

double parseNumber(const std::string& option, const std::string& value) {
  double number = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, number);
  if (value.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) {
    throw UsageError{option + " needs a number, not '" + value + "'"};
  }
  return number;
}

int parseWholeNumber(const std::string& option, const std::string& value, int low, int high) {
  int number = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, number);
  if (value.empty() || result.ec != std::errc() || result.ptr != end || number < low ||
      number > high) {
    throw UsageError{option + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + value + "'"};
  }
  return number;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<Format> formatNamed(const std::string& name) {
  const std::string lower = lowerCase(name);
  if (lower == "png") return Format::Png;
  if (lower == "svg") return Format::Svg;
  if (lower == "pdf") return Format::Pdf;
  if (lower == "eps") return Format::Eps;
  return std::nullopt;
}

// The format a file name asks for by its extension; nothing for a name without one (a device,
// a FIFO, /dev/stdout).
std::optional<Format> formatOfPath(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string extension = name.substr(dot + 1);
  if (const auto format = formatNamed(extension)) return format;
  throw UsageError{"cannot write '" + path +
                   "': the supported formats are .png, .svg, .pdf and .eps"};
}

QuietZoneChoice quietZoneOf(const std::string& value) {
  QuietZoneChoice choice;
  if (lowerCase(value) == "none") {
    choice.kind = QuietZoneChoice::Kind::None;
    return choice;
  }
  choice.kind = QuietZoneChoice::Kind::Modules;
  try {
    choice.modules = parseWholeNumber("--quiet-zone", value, 0, 1000);
  } catch (const UsageError&) {
    throw UsageError{
        "--quiet-zone needs 'none' or a whole number of modules from 0 to 1000, "
        "not '" +
        value + "'"};
  }
  return choice;
}

// Whether two names are one file: the same path once "." and ".." and links are resolved, or,
// where both exist, the same file (a hard link). One written after the other would leave only
// the second.
bool sameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::equivalent(a, b, error) && !error) return true;
  error.clear();
  const fs::path first = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return a == b;
  const fs::path second = fs::weakly_canonical(fs::absolute(b, error), error);
  if (error) return a == b;
  return first == second;
}

// Whether a name is the file standard output already goes to (/dev/stdout, or the file or
// terminal by its name): written both ways, one output would replace or run into the other. A
// character device that is not a terminal (/dev/null) loses nothing either way.
bool isStandardOutput(const std::string& path) {
  struct stat named {};
  struct stat output {};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(STDOUT_FILENO, &output) != 0) return false;
  if (named.st_dev != output.st_dev || named.st_ino != output.st_ino) return false;
  return !S_ISCHR(named.st_mode) || ::isatty(STDOUT_FILENO) == 1;
}

// The bar height (inches when no unit is given), the X-dimension and the printer's resolution.
void checkSizeValues(CLI::App& sub, const RawValues& raw, Options& options) {
  if (given(sub, "--bar-height")) {
    // A bare number is inches, as it always was (no height or less is drawn with a warning).
    const bool withUnit = !raw.barHeight.empty() &&
                          std::isalpha(static_cast<unsigned char>(raw.barHeight.back())) &&
                          std::isdigit(static_cast<unsigned char>(raw.barHeight.front()));
    options.barHeight = withUnit ? parseLengthMm("--bar-height", raw.barHeight) / 25.4
                                 : parseNumber("--bar-height", raw.barHeight);
    options.barHeightGiven = true;
  }
  if (given(sub, "--x-dim")) {
    if (given(sub, "--dpi") || given(sub, "--scale")) {
      throw UsageError{"--x-dim sets the resolution and the scale: give --printer-dpi instead of " +
                       std::string(given(sub, "--dpi") ? "--dpi" : "--scale")};
    }
    options.xDimensionMm = parseLengthMm("--x-dim", raw.xDimension);
  }
  if (given(sub, "--font")) {
    if (raw.font.empty()) throw UsageError{"--font needs a family name"};
    options.captionFont = raw.font;
  }
  if (given(sub, "--font-size")) {
    options.captionPoints = parseNumber("--font-size", raw.fontSize);
    if (!(*options.captionPoints > 0) || *options.captionPoints > 1000) {
      throw UsageError{"--font-size must lie above 0 and at most 1000 points"};
    }
  }
  if (given(sub, "--printer-dpi")) {
    if (!given(sub, "--x-dim")) throw UsageError{"--printer-dpi goes with --x-dim"};
    options.printerDpi = parseNumber("--printer-dpi", raw.printerDpi);
    if (options.printerDpi < 1 || options.printerDpi > 14400) {
      throw UsageError{"--printer-dpi must lie between 1 and 14400"};
    }
  }
}

// --add-on and --bearer, for the symbology that takes them.
void checkSymbologyValues(CLI::App& sub, const RawValues& raw, Command symbology,
                          Options& options) {
  if (given(sub, "--add-on")) {
    if (!takesAddOn(symbology)) throw UsageError{"--add-on is for ean13, upca, upce and isbn only"};
    options.addOn = raw.addOn;
  }
  if (given(sub, "--bearer")) {
    if (symbology != Command::ITF14) throw UsageError{"--bearer is for itf14 only"};
    const std::string bearer = lowerCase(raw.bearer);
    if (bearer != "frame" && bearer != "bars") {
      throw UsageError{"--bearer needs frame or bars, not '" + raw.bearer + "'"};
    }
    options.bearerFrame = bearer == "frame";
  }
}

void checkSymbolValues(const CommandInfo& info, CLI::App& sub, const RawValues& raw,
                       const std::vector<std::string>& args, Options& options) {
  const std::string name = info.name;
  checkSizeValues(sub, raw, options);
  if (given(sub, "--scale")) options.scale = parseWholeNumber("--scale", raw.scale, 1, 32);
  if (given(sub, "--quiet-zone")) options.quietZone = quietZoneOf(raw.quietZone);
  options.caption = raw.caption;
  options.checkCharacter = raw.check;
  options.verify = raw.verify;
  options.strict = raw.strict;
  options.pdf417 = pdf417Choice(sub, raw.pdf417, true);  // only the pdf417 command has them
  options.verbose = raw.verbose;
  options.lateBound = options.lateBound || raw.lateBound;
  checkSymbologyValues(sub, raw, info.command, options);
  if (!isComponentMethod(info.command) || options.addOn) {
    const std::string what = options.addOn ? std::string("an add-on") : std::string(info.name);
    if (options.lateBound) {
      throw UsageError{"--late-bound calls a method of the component, which has no " + what +
                       ": the library draws it from its encoder"};
    }
    if (given(sub, "--trace")) {
      throw UsageError{"--trace records the component's method, which has no " + what +
                       ": the library draws it from its encoder"};
    }
  }
  if (options.lateBound && info.command == Command::Pdf417) {
    // The component's method takes a text in its code page and nothing else (the row height is
    // the picture box's, which the host sets).
    for (const char* option : {"--ecc", "--columns", "--rows"}) {
      if (given(sub, option)) {
        throw UsageError{std::string(option) +
                         " is not for --late-bound: the component's pdf417 method chooses it"};
      }
    }
    if (given(sub, "--encoding") && options.pdf417.encoding != Pdf417Choice::Encoding::CodePage) {
      throw UsageError{
          "--late-bound calls the component's pdf417 method, which takes the text in "
          "its code page: --encoding codepage only"};
    }
    options.pdf417.encoding = Pdf417Choice::Encoding::CodePage;
  }
  if (given(sub, "--trace")) options.tracePath = raw.trace;

  std::optional<Format> format;
  if (given(sub, "--format")) {
    format = formatNamed(raw.format);
    if (!format) throw UsageError{"--format needs png, svg, pdf or eps, not '" + raw.format + "'"};
  }
  if (given(sub, "--output")) {
    options.output = raw.output;
    if (options.output.empty()) throw UsageError{"-o needs a file name"};
  }
  if (options.output.empty()) {
    options.format = format.value_or(Format::Png);
    options.output = name + "." + extensionOf(options.format);
  } else if (options.output == "-") {
    options.format = format.value_or(Format::Png);
  } else {
    const std::optional<Format> named = formatOfPath(options.output);
    if (named && format && named != format) {
      throw UsageError{"'" + options.output + "' names a ." + extensionOf(*named) +
                       " file, but --format asks for " + extensionOf(*format)};
    }
    options.format = named.value_or(format.value_or(Format::Png));
  }

  if (!given(sub, "text")) throw UsageError{"no text given"};
  if (!raw.extraTexts.empty()) {
    throw UsageError{
        "give exactly one text (quote a text with spaces; '--' before a text "
        "that begins with a dash)"};
  }
  if (options.tracePath == "-" && options.output == "-") {
    throw UsageError{"the trace and the picture cannot both go to standard output"};
  }
  if ((options.tracePath == "-" && options.output != "-" && isStandardOutput(options.output)) ||
      (options.tracePath && options.tracePath != "-" && options.output == "-" &&
       isStandardOutput(*options.tracePath))) {
    throw UsageError{"the trace and the picture cannot both go to standard output"};
  }
  if (options.tracePath && options.tracePath != "-" && options.output != "-" &&
      sameFile(*options.tracePath, options.output)) {
    throw UsageError{"the trace and the picture cannot both go to '" + options.output + "'"};
  }
  options.text = raw.text;
  // "-" is standard input, unless it came after "--".
  const bool afterDoubleDash = std::find(args.begin(), args.end(), "--") != args.end();
  options.textFromStdin = options.text == "-" && !afterDoubleDash;
}

void checkBatchValues(CLI::App& sub, const RawValues& raw, bool lateBound, Options& options) {
  if (lateBound) throw UsageError{"--late-bound draws one symbol; batch does not take it"};
  if (given(sub, "--symbology")) {
    const CommandInfo* named = commandNamed(lowerCase(raw.symbology));
    if (!named || !isSymbol(named->command)) {
      throw UsageError{"--symbology needs " + std::string(kSymbologyNames) + ", not '" +
                       raw.symbology + "'" +
                       suggestion(lowerCase(raw.symbology),
                                  {"code128", "code39", "ean13", "ean8", "pdf417", "upca", "upce",
                                   "isbn", "gs1-128", "sscc", "itf14"})};
    }
    options.symbology = named->command;
  }
  const Command symbology = options.symbology;
  const auto onlyFor = [&](const char* option, bool allowed, const char* which) {
    if (given(sub, option) && !allowed) {
      throw UsageError{std::string(option) + " is for " + which + " only"};
    }
  };
  onlyFor("--bar-height", isLinear(symbology), "the linear codes");
  onlyFor("--caption", isLinear(symbology), "the linear codes");
  onlyFor("--check", symbology == Command::Code39, "code39");
  onlyFor("--strict", symbology == Command::Pdf417, "pdf417");
  checkSymbologyValues(sub, raw, symbology, options);
  options.pdf417 = pdf417Choice(sub, raw.pdf417, symbology == Command::Pdf417);
  checkSizeValues(sub, raw, options);
  if (given(sub, "--scale")) options.scale = parseWholeNumber("--scale", raw.scale, 1, 32);
  if (given(sub, "--quiet-zone")) options.quietZone = quietZoneOf(raw.quietZone);
  options.caption = raw.caption;
  options.checkCharacter = raw.check;
  options.verify = raw.verify;
  options.strict = raw.strict;
  if (given(sub, "--format")) {
    const std::optional<Format> format = formatNamed(raw.format);
    if (!format) throw UsageError{"--format needs png, svg, pdf or eps, not '" + raw.format + "'"};
    options.format = *format;
  }
  if (given(sub, "--jobs")) options.jobs = parseWholeNumber("--jobs", raw.jobs, 1, 1024);
  options.overwrite = raw.overwrite;
  options.output = given(sub, "--output") ? raw.output : "batch";
  if (options.output.empty()) throw UsageError{"-o needs a folder"};
  if (!given(sub, "file")) throw UsageError{"no file of texts given ('-' for standard input)"};
  if (!raw.extraTexts.empty()) throw UsageError{"give exactly one file of texts"};
  options.input = raw.text;
}

Options parseCommandLine(Parser& parser, const CommandInfo& info,
                         const std::vector<std::string>& args, bool lateBound) {
  CLI::App& sub = parser.command(info);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  Options options;
  options.command = info.command;
  options.lateBound = lateBound;
  try {
    sub.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    options.command = Command::Help;
    options.helpText = sub.help(kProgram);
    return options;
  } catch (const CLI::ParseError& e) {
    throw UsageError{e.what()};
  }
  // What no option of this command took: unknown options and extra texts.
  for (const std::string& extra : sub.remaining()) {
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-') {
      const std::string given = extra.substr(0, extra.find('='));
      throw UsageError{"unknown option '" + given + "' for " + info.name +
                       suggestion(given, optionNames(sub))};
    }
    if (isSymbol(info.command) || info.command == Command::Batch) {
      parser.values().extraTexts.push_back(extra);
    } else {
      throw UsageError{std::string(info.name) + " takes no text"};
    }
  }
  const RawValues& raw = parser.values();
  if (given(sub, "--dpi")) {
    options.dpi = parseNumber("--dpi", raw.dpi);
    if (options.dpi < 1 || options.dpi > 14400) {
      throw UsageError{"--dpi must lie between 1 and 14400"};
    }
  }
  if (info.command == Command::Batch) {
    checkBatchValues(sub, raw, lateBound, options);
    return options;
  }
  if (info.command == Command::Samples) {
    options.output = given(sub, "--output") ? raw.output : "samples";
    if (lateBound) throw UsageError{"--late-bound draws one symbol; samples does not take it"};
    return options;
  }
  if (!isSymbol(info.command)) {
    if (lateBound) throw UsageError{std::string(info.name) + " takes no arguments"};
    return options;
  }
  checkSymbolValues(info, sub, raw, args, options);
  return options;
}

// A mistake in a command's arguments points to that command's help.
Options parseCommand(Parser& parser, const CommandInfo& info, const std::vector<std::string>& args,
                     bool lateBound) {
  try {
    return parseCommandLine(parser, info, args, lateBound);
  } catch (UsageError& e) {
    e.command = info.name;
    throw;
  }
}

}  // namespace

const char* extensionOf(Format format) {
  switch (format) {
    case Format::Png:
      break;
    case Format::Svg:
      return "svg";
    case Format::Pdf:
      return "pdf";
    case Format::Eps:
      return "eps";
  }
  return "png";
}

Options parseOptions(const std::vector<std::string>& args) {
  // --late-bound may also stand before the command, as an option of the whole program.
  std::vector<std::string> rest = args;
  bool lateBound = false;
  while (!rest.empty() && rest.front() == "--late-bound") {
    lateBound = true;
    rest.erase(rest.begin());
  }
  Parser parser;
  if (rest.empty()) throw UsageError{"no command given"};
  const std::string& first = rest.front();
  Options options;
  if (first == "--help" || first == "-h" || first == "help") {
    options.command = Command::Help;
    const CommandInfo* info = rest.size() > 1 ? commandNamed(rest[1]) : nullptr;
    options.helpText = info ? parser.command(*info).help(kProgram) : parser.app().help();
    return options;
  }
  if (first == "--version") {
    options.command = Command::Version;
    return options;
  }
  const CommandInfo* info = commandNamed(first);
  if (!info) {
    std::vector<std::string> names;
    for (const CommandInfo& c : kCommands) names.emplace_back(c.name);
    names.emplace_back("--help");
    names.emplace_back("--version");
    const bool looksLikeOption = first.size() > 1 && first[0] == '-';
    throw UsageError{std::string(looksLikeOption ? "unknown option '" : "unknown command '") +
                     first + "'" + suggestion(first, names)};
  }
  return parseCommand(parser, *info, std::vector<std::string>(rest.begin() + 1, rest.end()),
                      lateBound);
}

std::string helpText() {
  Parser parser;
  return parser.app().help();
}

}  // namespace halvorin::cli
