#include "cli/options.h"

#include <charconv>
#include <cmath>

namespace halvorin::cli {
namespace {

double parseNumber(const std::string& option, const std::string& value) {
  double number = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, number);
  if (value.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) {
    throw UsageError{option + " needs a number, not '" + value + "'"};
  }
  return number;
}

// EAN takes its bar height as a 16-bit whole number of inches: a fraction would be truncated
// silently, so it is refused.
double parseWholeNumber(const std::string& option, const std::string& value) {
  const double number = parseNumber(option, value);
  if (number != std::trunc(number) || number < -32768 || number > 32767) {
    throw UsageError{option + " needs a whole number from -32768 to 32767 here, not '" + value +
                     "'"};
  }
  return number;
}

bool isLinear(Command command) {
  return command == Command::Code128 || command == Command::Code39 || command == Command::EAN13 ||
         command == Command::EAN8;
}

bool isEan(Command command) { return command == Command::EAN13 || command == Command::EAN8; }

std::optional<Command> commandNamed(const std::string& name) {
  if (name == "code128") return Command::Code128;
  if (name == "code39") return Command::Code39;
  if (name == "ean13") return Command::EAN13;
  if (name == "ean8") return Command::EAN8;
  if (name == "pdf417") return Command::Pdf417;
  if (name == "samples") return Command::Samples;
  if (name == "register") return Command::Register;
  if (name == "unregister") return Command::Unregister;
  if (name == "help" || name == "--help" || name == "-h") return Command::Help;
  if (name == "--version") return Command::Version;
  return std::nullopt;
}

std::string defaultOutput(Command command) {
  switch (command) {
    case Command::Code128:
      return "code128.png";
    case Command::Code39:
      return "code39.png";
    case Command::EAN13:
      return "ean13.png";
    case Command::EAN8:
      return "ean8.png";
    case Command::Pdf417:
      return "pdf417.png";
    case Command::Samples:
      return "samples";
    default:
      return {};
  }
}

}  // namespace

namespace {

Options parseCommand(const std::vector<std::string>& args) {
  Options options;
  if (args.empty()) throw UsageError{"no command given"};
  const auto command = commandNamed(args[0]);
  if (!command) throw UsageError{"unknown command '" + args[0] + "'"};
  options.command = *command;
  if (options.command == Command::Help || options.command == Command::Version) return options;
  if (options.command == Command::Register || options.command == Command::Unregister) {
    if (args.size() > 1) throw UsageError{args[0] + " takes no arguments"};
    return options;
  }
  options.output = defaultOutput(options.command);

  const bool symbol = options.command != Command::Samples;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      return args[++i];
    };
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.command = Command::Help;
      return options;
    } else if (arg == "--bar-height" && isLinear(options.command)) {
      options.barHeight =
          isEan(options.command) ? parseWholeNumber(arg, value()) : parseNumber(arg, value());
    } else if (arg == "--caption" && isLinear(options.command)) {
      options.caption = true;
    } else if (arg == "--check" && options.command == Command::Code39) {
      options.checkCharacter = true;
    } else if (arg == "--dpi") {
      options.dpi = parseNumber(arg, value());
      if (options.dpi < 1 || options.dpi > 14400) {
        throw UsageError{"--dpi must lie between 1 and 14400"};
      }
    } else if (arg == "--late-bound" && symbol) {
      options.lateBound = true;
    } else if (arg == "--trace" && symbol) {
      options.tracePath = value();
    } else if (arg == "-o" || arg == "--output") {
      options.output = value();
    } else {
      throw UsageError{"unknown option '" + arg + "'"};
    }
  }

  if (!symbol) {
    if (!positional.empty()) throw UsageError{"samples takes no text"};
    return options;
  }
  if (positional.size() != 1) {
    throw UsageError{positional.empty() ? "no text given" : "give exactly one text"};
  }
  if (options.tracePath == "-" && options.output == "-") {
    throw UsageError{"the trace and the PNG cannot both go to standard output"};
  }
  options.textFromStdin = positional[0] == "-" && !optionsEnded;
  options.text = positional[0];
  return options;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  // --late-bound may also stand before the command, as an option of the whole program.
  std::vector<std::string> rest = args;
  bool lateBound = false;
  while (!rest.empty() && rest.front() == "--late-bound") {
    lateBound = true;
    rest.erase(rest.begin());
  }
  if (lateBound && !rest.empty()) rest.insert(rest.begin() + 1, "--late-bound");
  return parseCommand(rest);
}

std::string helpText() {
  return R"(Usage:
  halvorin code128 [--bar-height H] [--caption] [--dpi N] [--trace FILE] [-o FILE] TEXT
  halvorin code39 [--check] [--bar-height H] [--caption] [--dpi N] [--trace FILE] [-o FILE] TEXT
  halvorin ean13 [--bar-height N] [--caption] [--dpi N] [--trace FILE] [-o FILE] DIGITS
  halvorin ean8 [--bar-height N] [--caption] [--dpi N] [--trace FILE] [-o FILE] DIGITS
  halvorin pdf417 [--dpi N] [--trace FILE] [-o FILE] TEXT
  halvorin samples [--dpi N] [-o DIR]
  halvorin register | unregister
  halvorin --help | --version

Draws a barcode with the Halvorin library on its built-in picture box and saves it as PNG.

  code128       Code 128 (code sets B and C); TEXT holds printable ASCII characters.
  code39        Code 39: digits, upper-case letters, space and - . $ / + %; asterisks
                are dropped.
  ean13         EAN-13 from its 12 data digits; the check digit is computed.
  ean8          EAN-8 from its 7 data digits; the check digit is computed.
  pdf417        PDF417, printed in the barcode font "Code PDF417".
  samples       Draws sample barcodes of every symbology into DIR (default: samples).
  register      Records the class Halvorin.quenBarcode and this library in the component
                registry ($HALVORIN_REGISTRY, else $XDG_CONFIG_HOME/halvorin/registry or
                ~/.config/halvorin/registry), so hosts can create it by name.
  unregister    Removes exactly those entries again.

TEXT is UTF-8. "-" reads the text from standard input exactly as given (a trailing line
break is part of the text); "--" ends the options, so a text may begin with a dash.

Options:
  --bar-height H  bar height in inches (times 72 gives pixels); default 1; a whole
                  number for ean13 and ean8
  --check         code39: append the modulo-43 check character
  --caption       print the text under the bars
  --dpi N         screen resolution: the screen's twips per pixel become 1440 / N;
                  default 96
  --late-bound    create Halvorin.quenBarcode by name from the component registry (loading
                  its library) and call the method by name, as a host that does not link
                  the library does
  --trace FILE    write every operation the library makes on the surface and the
                  screen as JSON Lines ("-" for standard output)
  -o FILE         the PNG to write (default COMMAND.png, such as code128.png; "-" for
                  standard output)

Errors print "halvorin: error NUMBER (SOURCE): DESCRIPTION" and exit with status 1;
a mistake in the command line exits with status 2.
)";
}

}  // namespace halvorin::cli
