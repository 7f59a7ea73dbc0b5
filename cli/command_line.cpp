#include "cli/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/help_text.h"
#include "cli/option_table.h"
#include "cli/option_values.h"

namespace halvorin::cli {
namespace {

constexpr const char* kProgram = "halvorin";

// The commands' parser, each option bound to a value of its own in the table's order: only one
// command is parsed, so only that one is built (every command for the program's own help).
class Parser {
 public:
  explicit Parser(const CommandInfo* only = nullptr)
      : app_(kSynopsis, kProgram),
        values_(optionTable().size()),
        flags_(std::make_unique<bool[]>(optionTable().size())) {
    app_.formatter(wrappingFormatter());
    app_.footer(std::string("\n") + kSymbolFooter + "\n" + kProgramFooter);
    // Both are handled before the commands are parsed; they are here for the help.
    app_.add_flag("--version", shownOnly_, "print the library's version and exit");
    app_.add_flag("--late-bound", shownOnly_,
                  "(before or after the command) draw through the component registry; see the "
                  "symbol commands' help");
    app_.require_subcommand(0, 1);
    for (const CommandInfo& info : commands()) {
      if (!only || &info == only) addCommand(info);
    }
  }

  CLI::App& app() { return app_; }
  CLI::App& command(const CommandInfo& info) { return *app_.get_subcommand(info.name); }
  const std::string& value(const OptionSpec& option) const { return values_[indexOf(option)]; }
  const std::string& text() const { return text_; }

 private:
  static std::size_t indexOf(const OptionSpec& option) {
    return static_cast<std::size_t>(&option - optionTable().data());
  }

  void addCommand(const CommandInfo& info) {
    CLI::App* sub = app_.add_subcommand(info.name, info.description);
    sub->allow_extras();  // unknown options and extra texts get our own messages
    for (const OptionSpec* option : optionsOf(info)) {
      const std::size_t i = indexOf(*option);
      CLI::Option* added = option->valueName
                               ? sub->add_option(option->names, values_[i], helpOf(*option, info))
                                     ->type_name(option->valueName)
                               : sub->add_flag(option->names, flags_[i], helpOf(*option, info));
      added->group(groupOf(*option, info));
    }
    if (info.textName) {
      sub->add_option(info.command == Command::Batch ? "file" : "text", text_, info.textHelp)
          ->type_name(info.textName);
    }
    sub->footer(info.command == Command::Draw    ? std::string("\n") + kSymbolFooter
                : info.command == Command::Batch ? std::string("\n") + kBatchFooter
                                                 : std::string());
  }

  CLI::App app_;
  std::vector<std::string> values_;
  std::unique_ptr<bool[]> flags_;
  std::string text_;  // the symbol commands' text, batch's file
  bool shownOnly_ = false;
};

// True when the command has the option and it was on the command line.
bool isGiven(const CLI::App& sub, const std::string& name) {
  const CLI::Option* option = sub.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

std::vector<std::string> optionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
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

// Each option given (but `skipped`), in the table's order, read into the command line.
void readValues(const Parser& parser, const CommandInfo& info, const GivenOptions& given,
                CommandLine& line, std::string_view skipped = {}) {
  for (const OptionSpec& option : optionTable()) {
    const std::string name = option.longName();
    if (!takes(info, option) || !given.contains(name) || name == skipped) continue;
    option.set(option, parser.value(option), given, line);
  }
}

// The late-bound call and the trace are the component's: a symbology the library draws from its
// encoder has neither.
void checkComponentCall(const CommandInfo& info, const GivenOptions& given, CommandLine& line) {
  if (!isComponentMethod(line.symbology) || line.options.addOn) {
    const std::string what = line.options.addOn ? std::string("an add-on") : info.name;
    if (line.host.lateBound) {
      throw UsageError{"--late-bound calls a method of the component, which has no " + what +
                       ": the library draws it from its encoder"};
    }
    if (given.contains("--trace")) {
      throw UsageError{"--trace records the component's method, which has no " + what +
                       ": the library draws it from its encoder"};
    }
  }
  if (line.host.lateBound && line.symbology == Symbology::PDF417) {
    // The component's method takes a text in its code page and nothing else (the row height is
    // the picture box's, which the host sets).
    for (const char* option : {"--ecc", "--columns", "--rows"}) {
      if (given.contains(option)) {
        throw UsageError{std::string(option) +
                         " is not for --late-bound: the component's pdf417 method chooses it"};
      }
    }
    if (given.contains("--encoding") && line.options.encoding != TextEncoding::CodePage) {
      throw UsageError{
          "--late-bound calls the component's pdf417 method, which takes the text in "
          "its code page: --encoding codepage only"};
    }
    line.options.encoding = TextEncoding::CodePage;
  }
}

// The picture's file and format: from -o's extension, --format, or the command's name.
void choosePictureFile(const CommandInfo& info, const GivenOptions& given, CommandLine& line) {
  HostOptions& host = line.host;
  const std::optional<Format> asked =
      given.contains("--format") ? std::optional(host.format) : std::nullopt;
  if (host.output.empty()) {
    host.format = asked.value_or(Format::Png);
    host.output = std::string(info.name) + "." + extensionOf(host.format);
  } else if (host.output == "-") {
    host.format = asked.value_or(Format::Png);
  } else {
    const std::optional<Format> named = formatOfPath(host.output);
    if (named && asked && named != asked) {
      throw UsageError{"'" + host.output + "' names a ." + extensionOf(*named) +
                       " file, but --format asks for " + extensionOf(*asked)};
    }
    host.format = named.value_or(asked.value_or(Format::Png));
  }
}

// The trace and the picture go to two places.
void checkTraceAndPicture(const HostOptions& host) {
  const std::optional<std::string>& trace = host.tracePath;
  if (trace == "-" && host.output == "-") {
    throw UsageError{"the trace and the picture cannot both go to standard output"};
  }
  if ((trace == "-" && host.output != "-" && isStandardOutput(host.output)) ||
      (trace && trace != "-" && host.output == "-" && isStandardOutput(*trace))) {
    throw UsageError{"the trace and the picture cannot both go to standard output"};
  }
  if (trace && trace != "-" && host.output != "-" && sameFile(*trace, host.output)) {
    throw UsageError{"the trace and the picture cannot both go to '" + host.output + "'"};
  }
}

void finishSymbolCommand(const CommandInfo& info, const CLI::App& sub, const GivenOptions& given,
                         const std::vector<std::string>& extraTexts,
                         const std::vector<std::string>& args, const Parser& parser,
                         CommandLine& line) {
  checkComponentCall(info, given, line);
  choosePictureFile(info, given, line);
  if (!isGiven(sub, "text")) throw UsageError{"no text given"};
  if (!extraTexts.empty()) {
    throw UsageError{
        "give exactly one text (quote a text with spaces; '--' before a text "
        "that begins with a dash)"};
  }
  checkTraceAndPicture(line.host);
  line.host.text = parser.text();
  // "-" is standard input, unless it came after "--".
  const bool afterDoubleDash = std::find(args.begin(), args.end(), "--") != args.end();
  line.host.textFromStdin = line.host.text == "-" && !afterDoubleDash;
}

void readBatch(const CommandInfo& info, const CLI::App& sub, const GivenOptions& given,
               const std::vector<std::string>& extraTexts, const Parser& parser,
               CommandLine& line) {
  if (line.host.lateBound) {
    throw UsageError{"--late-bound draws one symbol; batch does not take it"};
  }
  // The symbology first: what the other options are for.
  const OptionSpec* symbology = nullptr;
  for (const OptionSpec& option : optionTable()) {
    if (takes(info, option) && option.longName() == "--symbology") symbology = &option;
  }
  if (symbology && given.contains("--symbology")) {
    symbology->set(*symbology, parser.value(*symbology), given, line);
  }
  for (const OptionSpec& option : optionTable()) {
    if (takes(info, option) && option.forWhom && given.contains(option.longName()) &&
        !option.forSymbology(line.symbology)) {
      throw UsageError{option.longName() + " is for " + option.forWhom + " only"};
    }
  }
  readValues(parser, info, given, line, "--symbology");
  if (!given.contains("--output")) line.host.output = "batch";
  if (!isGiven(sub, "file")) throw UsageError{"no file of texts given ('-' for standard input)"};
  if (!extraTexts.empty()) throw UsageError{"give exactly one file of texts"};
  line.host.input = parser.text();
}

CommandLine parseCommand(Parser& parser, const CommandInfo& info,
                         const std::vector<std::string>& args, bool lateBound) {
  CLI::App& sub = parser.command(info);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  CommandLine line;
  line.command = info.command;
  if (info.symbology) line.symbology = *info.symbology;
  line.host.lateBound = lateBound;
  try {
    sub.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    line.command = Command::Help;
    line.helpText = sub.help(kProgram);
    return line;
  } catch (const CLI::ParseError& e) {
    throw UsageError{e.what()};
  }
  // What no option of this command took: unknown options and extra texts.
  std::vector<std::string> extraTexts;
  for (const std::string& extra : sub.remaining()) {
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-') {
      const std::string option = extra.substr(0, extra.find('='));
      throw UsageError{"unknown option '" + option + "' for " + info.name +
                       suggestion(option, optionNames(sub))};
    }
    if (!info.textName) throw UsageError{std::string(info.name) + " takes no text"};
    extraTexts.push_back(extra);
  }
  GivenOptions givenOptions;
  for (const OptionSpec* option : optionsOf(info)) {
    if (isGiven(sub, option->longName())) givenOptions.insert(option->longName());
  }
  switch (info.command) {
    case Command::Draw:
      readValues(parser, info, givenOptions, line);
      finishSymbolCommand(info, sub, givenOptions, extraTexts, args, parser, line);
      break;
    case Command::Batch:
      readBatch(info, sub, givenOptions, extraTexts, parser, line);
      break;
    case Command::Samples:
      readValues(parser, info, givenOptions, line);
      if (!givenOptions.contains("--output")) line.host.output = "samples";
      if (lateBound) throw UsageError{"--late-bound draws one symbol; samples does not take it"};
      break;
    default:
      if (lateBound) throw UsageError{std::string(info.name) + " takes no arguments"};
      break;
  }
  return line;
}

}  // namespace

const char* CommandLine::keep(std::string text) {
  kept_.push_back(std::make_shared<const std::string>(std::move(text)));
  return kept_.back()->c_str();
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  // --late-bound may also stand before the command, as an option of the whole program.
  std::vector<std::string> rest = args;
  bool lateBound = false;
  while (!rest.empty() && rest.front() == "--late-bound") {
    lateBound = true;
    rest.erase(rest.begin());
  }
  if (rest.empty()) throw UsageError{"no command given"};
  const std::string& first = rest.front();
  CommandLine line;
  if (first == "--help" || first == "-h" || first == "help") {
    line.command = Command::Help;
    const CommandInfo* info = rest.size() > 1 ? commandNamed(rest[1]) : nullptr;
    Parser parser(info);
    line.helpText = info ? parser.command(*info).help(kProgram) : parser.app().help();
    return line;
  }
  if (first == "--version") {
    line.command = Command::Version;
    return line;
  }
  const CommandInfo* info = commandNamed(first);
  if (!info) {
    std::vector<std::string> names;
    for (const CommandInfo& c : commands()) names.emplace_back(c.name);
    names.emplace_back("--help");
    names.emplace_back("--version");
    const bool looksLikeOption = first.size() > 1 && first[0] == '-';
    throw UsageError{std::string(looksLikeOption ? "unknown option '" : "unknown command '") +
                     first + "'" + suggestion(first, names)};
  }
  // A mistake in a command's arguments points to that command's help.
  try {
    Parser parser(info);
    return parseCommand(parser, *info, std::vector<std::string>(rest.begin() + 1, rest.end()),
                        lateBound);
  } catch (UsageError& e) {
    e.command = info->name;
    throw;
  }
}

}  // namespace halvorin::cli
