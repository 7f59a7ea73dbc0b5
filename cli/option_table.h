// Every option of the command line, declared once: its names, its value, its help, its bounds,
// which commands take it, and what it sets in the command line parsed.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"

namespace halvorin::cli {

// The long names of the options given ("--dpi"), for an option that depends on another.
using GivenOptions = std::set<std::string, std::less<>>;

// The commands that take an option: the symbol commands (those of the symbologies it is for),
// batch, samples.
enum Takers : unsigned { kSymbolCommands = 1, kBatch = 2, kSamples = 4 };

struct OptionSpec {
  const char* names = nullptr;  // as the parser takes them: "-o,--output"
  // The value's name in the help ("N", "DPI"); nullptr for a flag, which takes none.
  const char* valueName = nullptr;
  // In the help, "{least}" and "{most}" stand for the bounds, "{command}" for the command's name.
  const char* help = nullptr;
  const char* group = nullptr;  // its heading in the help
  unsigned takers = 0;
  Bounds<double> bounds = {0, 0};  // of a number, from the library's own limits
  // The symbologies it is for (nullptr: all), and how batch's help and messages name them
  // ("code39", "the linear codes"). Batch takes the option for every symbology, but when it
  // names whom the option is for, refuses it for the others: "--check is for code39 only".
  bool (*forSymbology)(Symbology) = nullptr;
  const char* forWhom = nullptr;
  // Batch's help, where it says more or less than the symbol commands': nullptr for the same,
  // introduced by whom it is for ("code39: ..."), unless it has a heading of its own.
  const char* batchHelp = nullptr;
  const char* batchGroup = nullptr;  // nullptr: `group`
  // Reads the value (empty for a flag) into the command line; throws UsageError.
  void (*set)(const OptionSpec& option, const std::string& value, const GivenOptions& given,
              CommandLine& line) = nullptr;

  // The long name, as the messages call it: "--output".
  std::string longName() const;
};

// In the order the symbol commands' help lists them, which is also the order the values are
// read in.
std::span<const OptionSpec> optionTable();

// The options a command takes, in the order its help lists them: batch has an order of its own.
std::vector<const OptionSpec*> optionsOf(const CommandInfo& command);

// The help of the option, for the command.
std::string helpOf(const OptionSpec& option, const CommandInfo& command);
const char* groupOf(const OptionSpec& option, const CommandInfo& command);

// Whether the option may be given to the command: a symbol command takes only those for its
// symbology.
bool takes(const CommandInfo& command, const OptionSpec& option);

}  // namespace halvorin::cli
