#include "cli/option_table.h"

#include <algorithm>
#include <cctype>

#include "cli/lengths.h"
#include "cli/option_values.h"

namespace halvorin::cli {
namespace {

constexpr Bounds<double> real(Bounds<int> bounds) {
  return {double(bounds.least), double(bounds.most)};
}

// Threads for batch: one for every core of a large machine, and no more.
constexpr Bounds<int> kJobs{1, 1024};

constexpr double kMmPerInch = 25.4;

bool isCode39(Symbology symbology) { return symbology == Symbology::Code39; }
bool isPdf417(Symbology symbology) { return symbology == Symbology::PDF417; }
bool isItf14(Symbology symbology) { return symbology == Symbology::ITF14; }

// The names of the symbol commands, as "a, b or c", and the command of one by its name.
std::string symbologyNames() {
  std::string names;
  const std::span<const CommandInfo> all = commands();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!all[i].symbology) continue;
    const bool last = std::none_of(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end(),
                                   [](const CommandInfo& c) { return c.symbology.has_value(); });
    if (!names.empty()) names += last ? " or " : ", ";
    names += all[i].name;
  }
  return names;
}

Symbology symbologyNamed(const std::string& option, const std::string& value) {
  const std::string name = lowerCase(value);
  const CommandInfo* named = commandNamed(name);
  if (named && named->symbology) return *named->symbology;
  std::vector<std::string> candidates;
  for (const CommandInfo& c : commands()) {
    if (c.symbology) candidates.emplace_back(c.name);
  }
  throw UsageError{option + " needs " + symbologyNames() + ", not '" + value + "'" +
                   suggestion(name, candidates)};
}

// A bare number is inches, as it always was; a number with a unit is a length (no height or
// less is drawn with a warning).
double barHeightInches(const std::string& option, const std::string& value) {
  const bool withUnit = !value.empty() && std::isalpha(static_cast<unsigned char>(value.back())) &&
                        std::isdigit(static_cast<unsigned char>(value.front()));
  return withUnit ? parseLengthMm(option, value) / kMmPerInch : number(option, value);
}

QuietZone quietZoneOf(const OptionSpec& option, const std::string& value) {
  if (lowerCase(value) == "none") return QuietZone::none();
  try {
    return QuietZone::modules(wholeNumber(option.longName(), value, option.bounds));
  } catch (const UsageError&) {
    throw UsageError{option.longName() + " needs 'none' or a whole number of modules from " +
                     boundText(option.bounds.least) + " to " + boundText(option.bounds.most) +
                     ", not '" + value + "'"};
  }
}

TextEncoding encodingNamed(const std::string& option, const std::string& value) {
  if (value == "auto") return TextEncoding::Auto;
  if (value == "utf8") return TextEncoding::Utf8;
  if (value == "codepage") return TextEncoding::CodePage;
  throw UsageError{option + " needs auto, utf8 or codepage, not '" + value + "'"};
}

using Given = GivenOptions;

constexpr OptionSpec kOptions[] = {
    {.names = "--bar-height",
     .valueName = "H",
     .help = "bar height: inches, a number such as 0.5 or 1.25 that is not negative, or with a "
             "unit (15mm, 0.5in); default 1 in, for EAN 22.85 mm times the magnification",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isLinear,
     .forWhom = "the linear codes",
     .batchHelp = "the linear codes: bar height in inches, a number such as 0.5 (default 1), as "
                  "for their commands",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.barHeight = barHeightInches(o.longName(), v); }},
    {.names = "--caption",
     .valueName = nullptr,
     .help = "print the text under the bars",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isLinear,
     .forWhom = "the linear codes",
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.options.caption = true; }},
    {.names = "--font",
     .valueName = "FAMILY",
     .help = "the caption's font family (default OCR-B for EAN, a sans for the others)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isLinear,
     .forWhom = "the linear codes",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           if (v.empty()) throw UsageError{o.longName() + " needs a family name"};
           line.options.captionFont = line.keep(v);
         }},
    {.names = "--font-size",
     .valueName = "PT",
     .help = "the caption's size in points (default in proportion to the module)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .bounds = {0, limits::kMostCaptionPoints},
     .forSymbology = isLinear,
     .forWhom = "the linear codes",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           const double points = number(o.longName(), v);
           if (!(points > o.bounds.least) || points > o.bounds.most) {
             throw UsageError{o.longName() + " must lie above " + boundText(o.bounds.least) +
                              " and at most " + boundText(o.bounds.most) + " points"};
           }
           line.options.captionPoints = points;
         }},
    {.names = "--check",
     .valueName = nullptr,
     .help = "append the modulo-43 check character",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isCode39,
     .forWhom = "code39",
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.options.checkCharacter = true; }},
    {.names = "--add-on",
     .valueName = "DIGITS",
     .help = "an EAN-2 or EAN-5 add-on of 2 or 5 digits after the symbol, its digits above it",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = takesAddOn,
     .forWhom = "ean13, upca, upce and isbn",
     .set = [](const OptionSpec&, const std::string& v, const Given&,
               CommandLine& line) { line.options.addOn = line.keep(v); }},
    {.names = "--bearer",
     .valueName = "frame|bars",
     .help = "'frame' (the default) for bearer bars all around the symbol, 'bars' for a bar "
             "above and below only",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isItf14,
     .forWhom = "itf14",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           const std::string bearer = lowerCase(v);
           if (bearer != "frame" && bearer != "bars") {
             throw UsageError{o.longName() + " needs frame or bars, not '" + v + "'"};
           }
           line.options.bearerFrame = bearer == "frame";
         }},
    {.names = "--scale",
     .valueName = "N",
     .help = "device pixels per picture-box pixel, a whole number from {least} to {most}: a "
             "linear symbol's module is N pixels wide; default 2 for the linear codes, 1 for "
             "pdf417",
     .group = "Picture",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kScale),
     .batchHelp = "device pixels per picture-box pixel, a whole number from {least} to {most}, "
                  "as for the symbol commands",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.scale = wholeNumber(o.longName(), v, o.bounds); }},
    {.names = "--quiet-zone",
     .valueName = "Z",
     .help = "white margin around the symbol's bars: 'none' for the ink's bounds exactly, or a "
             "whole number of modules from {least} to {most}; default the symbology's standard "
             "(10 modules for Code 128 and Code 39, 11 left and 7 right for EAN-13, 7 for EAN-8, "
             "2 for PDF417)",
     .group = "Picture",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kQuietZoneModules),
     .batchHelp = "'none' or a whole number of modules from {least} to {most}, as for the symbol "
                  "commands",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.quietZone = quietZoneOf(o, v); }},
    {.names = "--x-dim",
     .valueName = "X",
     .help = "the module's width (0.33mm, 13mil, 0.013in): the nearest whole number of printer "
             "dots, instead of --dpi and --scale",
     .group = "Picture",
     .takers = kSymbolCommands | kBatch,
     .set =
         [](const OptionSpec& o, const std::string& v, const Given& given, CommandLine& line) {
           for (const char* instead : {"--dpi", "--scale"}) {
             if (given.contains(instead)) {
               throw UsageError{
                   o.longName() +
                   " sets the resolution and the scale: give --printer-dpi instead of " + instead};
             }
           }
           line.options.xDimension = parseLengthMm(o.longName(), v);
         }},
    {.names = "--printer-dpi",
     .valueName = "N",
     .help = "the printer's dots per inch for --x-dim (default 300)",
     .group = "Picture",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kDpi),
     .set =
         [](const OptionSpec& o, const std::string& v, const Given& given, CommandLine& line) {
           if (!given.contains("--x-dim")) throw UsageError{o.longName() + " goes with --x-dim"};
           line.options.printerDpi = numberWithin(o.longName(), v, o.bounds);
         }},
    {.names = "--dpi",
     .valueName = "DPI",
     .help = "picture-box pixels per inch, a number from {least} to {most} that may have a "
             "fraction, such as 203.2 (default 96): the bar height and the caption's points "
             "become pixels at it, and the picture states DPI x scale pixels per inch",
     .group = "Picture",
     .takers = kSymbolCommands | kBatch | kSamples,
     .bounds = real(limits::kDpi),
     .batchHelp = "picture-box pixels per inch, a number from {least} to {most} that may have a "
                  "fraction (default 96), as for the symbol commands",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.dpi = numberWithin(o.longName(), v, o.bounds); }},
    {.names = "-o,--output",
     .valueName = "FILE",
     .help = "the file to write, .png, .svg, .pdf or .eps (default {command}.png); '-' for "
             "standard output",
     .group = "Output",
     .takers = kSymbolCommands,
     .set =
         [](const OptionSpec&, const std::string& v, const Given&, CommandLine& line) {
           if (v.empty()) throw UsageError{"-o needs a file name"};
           line.host.output = v;
         }},
    {.names = "--format",
     .valueName = "FORMAT",
     .help = "png, svg, pdf or eps, in any case, for standard output or a name without an "
             "extension",
     .group = "Output",
     .takers = kSymbolCommands | kBatch,
     .batchHelp = "png (the default), svg, pdf or eps",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           const std::optional<Format> format = formatNamed(v);
           if (!format)
             throw UsageError{o.longName() + " needs png, svg, pdf or eps, not '" + v + "'"};
           line.host.format = *format;
         }},
    {.names = "--trace",
     .valueName = "FILE",
     .help = "write every operation the library makes on the surface and the screen as JSON "
             "Lines ('-' for standard output)",
     .group = "Output",
     .takers = kSymbolCommands,
     .set = [](const OptionSpec&, const std::string& v, const Given&,
               CommandLine& line) { line.host.tracePath = v; }},
    {.names = "--verify",
     .valueName = nullptr,
     .help = "read the symbol back with a decoder and write nothing unless it gives exactly the "
             "text",
     .group = "Checks",
     .takers = kSymbolCommands | kBatch,
     .batchHelp = "read every symbol back with a decoder; a line that does not read back "
                  "exactly fails",
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.options.verify = true; }},
    {.names = "--strict",
     .valueName = nullptr,
     .help = "refuse a text with characters code page 1252 cannot hold, instead of warning and "
             "drawing them as '?'",
     .group = "Checks",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchHelp = "pdf417: refuse a line with characters code page 1252 cannot hold",
     .batchGroup = "Symbol",
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.options.strict = true; }},
    {.names = "--encoding",
     .valueName = "E",
     .help = "how the text becomes bytes: auto (the default: every text reads back as written, "
             "ASCII as always), utf8 (UTF-8 under ECI 000026) or codepage (code page 1252, '?' for "
             "any other character)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchGroup = "Symbol (pdf417)",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.encoding = encodingNamed(o.longName(), v); }},
    {.names = "--ecc",
     .valueName = "N",
     .help = "the error correction level, {least} to {most} (default automatic)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kPdf417Level),
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchGroup = "Symbol (pdf417)",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.level = wholeNumber(o.longName(), v, o.bounds); }},
    {.names = "--columns",
     .valueName = "N",
     .help = "data columns, {least} to {most} (default automatic)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kPdf417Columns),
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchGroup = "Symbol (pdf417)",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           line.options.columns = wholeNumber(o.longName(), v, o.bounds);
         }},
    {.names = "--rows",
     .valueName = "N",
     .help = "exactly this many rows, {least} to {most}, with the columns that fit them",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kPdf417Rows),
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchGroup = "Symbol (pdf417)",
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.options.rows = wholeNumber(o.longName(), v, o.bounds); }},
    {.names = "--row-height",
     .valueName = "N",
     .help = "modules per row, {least} to {most} (default 4, the barcode font's)",
     .group = "Symbol",
     .takers = kSymbolCommands | kBatch,
     .bounds = real(limits::kPdf417RowHeight),
     .forSymbology = isPdf417,
     .forWhom = "pdf417",
     .batchGroup = "Symbol (pdf417)",
     .set =
         [](const OptionSpec& o, const std::string& v, const Given&, CommandLine& line) {
           line.options.rowHeight = wholeNumber(o.longName(), v, o.bounds);
         }},
    {.names = "--verbose",
     .valueName = nullptr,
     .help = "say what the symbol was drawn with: its level, columns, rows and codewords",
     .group = "Output",
     .takers = kSymbolCommands,
     .forSymbology = isPdf417,
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.host.verbose = true; }},
    {.names = "--late-bound",
     .valueName = nullptr,
     .help = "create Halvorin.quenBarcode by name from the component registry (loading its "
             "library) and call the method by name, as a host that does not link the library "
             "does",
     .group = "Component",
     .takers = kSymbolCommands,
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.host.lateBound = true; }},
    {.names = "-s,--symbology",
     .valueName = "NAME",
     .help = "code128 (the default), code39, ean13, ean8, pdf417, upca, upce, isbn, gs1-128, "
             "sscc or itf14: what every line is drawn as",
     .group = "Symbol",
     .takers = kBatch,
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.symbology = symbologyNamed(o.longName(), v); }},
    {.names = "-o,--output",
     .valueName = "DIR",
     .help = "the folder to write into (default batch)",
     .group = "Output",
     .takers = kBatch,
     .set =
         [](const OptionSpec&, const std::string& v, const Given&, CommandLine& line) {
           if (v.empty()) throw UsageError{"-o needs a folder"};
           line.host.output = v;
         }},
    {.names = "--overwrite",
     .valueName = nullptr,
     .help = "draw into a folder that holds an earlier run's symbols, removing them first (only "
             "files named as a run names them, a number and .png, .svg, .pdf or .eps)",
     .group = "Output",
     .takers = kBatch,
     .set = [](const OptionSpec&, const std::string&, const Given&,
               CommandLine& line) { line.host.overwrite = true; }},
    {.names = "-j,--jobs",
     .valueName = "N",
     .help = "threads to draw on, a whole number from {least} to {most} (default: one for every "
             "core)",
     .group = "Output",
     .takers = kBatch,
     .bounds = real(kJobs),
     .set = [](const OptionSpec& o, const std::string& v, const Given&,
               CommandLine& line) { line.host.jobs = wholeNumber(o.longName(), v, o.bounds); }},
    {.names = "-o,--output",
     .valueName = "DIR",
     .help = "the folder (default samples)",
     .group = "Output",
     .takers = kSamples,
     .set = [](const OptionSpec&, const std::string& v, const Given&,
               CommandLine& line) { line.host.output = v; }},
};

// Batch lists the print size first, and the symbol's options before the picture's.
constexpr std::string_view kBatchHelpOrder[] = {
    "--x-dim",   "--printer-dpi", "--font",   "--font-size",  "--symbology", "--bar-height",
    "--caption", "--check",       "--add-on", "--bearer",     "--strict",    "--encoding",
    "--ecc",     "--columns",     "--rows",   "--row-height", "--scale",     "--quiet-zone",
    "--dpi",     "--output",      "--format", "--overwrite",  "--verify",    "--jobs"};

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string OptionSpec::longName() const {
  const std::string_view all = names;
  const std::size_t at = all.find("--");
  return std::string(all.substr(at, all.find(',', at) - at));
}

std::span<const OptionSpec> optionTable() { return kOptions; }

bool takes(const CommandInfo& command, const OptionSpec& option) {
  switch (command.command) {
    case Command::Draw:
      return (option.takers & kSymbolCommands) != 0 &&
             (!option.forSymbology || option.forSymbology(*command.symbology));
    case Command::Batch:
      return (option.takers & kBatch) != 0;
    case Command::Samples:
      return (option.takers & kSamples) != 0;
    default:
      return false;
  }
}

std::vector<const OptionSpec*> optionsOf(const CommandInfo& command) {
  std::vector<const OptionSpec*> taken;
  for (const OptionSpec& option : kOptions) {
    if (takes(command, option)) taken.push_back(&option);
  }
  if (command.command != Command::Batch) return taken;
  std::vector<const OptionSpec*> ordered;
  for (const std::string_view name : kBatchHelpOrder) {
    for (const OptionSpec* option : taken) {
      if (option->longName() == name) ordered.push_back(option);
    }
  }
  // One left out of the order is listed last, not lost.
  for (const OptionSpec* option : taken) {
    if (std::find(ordered.begin(), ordered.end(), option) == ordered.end()) {
      ordered.push_back(option);
    }
  }
  return ordered;
}

std::string helpOf(const OptionSpec& option, const CommandInfo& command) {
  std::string help = option.help;
  if (command.command == Command::Batch) {
    if (option.batchHelp) {
      help = option.batchHelp;
    } else if (option.forWhom && !option.batchGroup) {
      help = std::string(option.forWhom) + ": " + help;
    }
  }
  replaceAll(help, "{least}", boundText(option.bounds.least));
  replaceAll(help, "{most}", boundText(option.bounds.most));
  replaceAll(help, "{command}", command.name);
  return help;
}

const char* groupOf(const OptionSpec& option, const CommandInfo& command) {
  return command.command == Command::Batch && option.batchGroup ? option.batchGroup : option.group;
}

}  // namespace halvorin::cli
