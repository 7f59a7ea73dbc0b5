// The pdf417 command's symbol options (and batch's, for pdf417): the encoding of the text, the
// error correction level, the columns, the rows and the row height.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace halvorin {
struct Options;
struct Pdf417Layout;
}  // namespace halvorin

namespace halvorin::cli {

struct Pdf417Choice {
  enum class Encoding { Auto, Utf8, CodePage } encoding = Encoding::Auto;
  std::optional<int> level;  // empty: each one automatic
  std::optional<int> columns;
  std::optional<int> rows;
  std::optional<int> rowHeight;
};

// The values as typed, checked once the command line is parsed.
struct Pdf417Values {
  std::string encoding;
  std::string level;
  std::string columns;
  std::string rows;
  std::string rowHeight;
};

void addPdf417Options(CLI::App& sub, Pdf417Values& values, const std::string& group);

// Throws UsageError for a value out of its range. `allowed` false: any of them given is an error
// (batch of another symbology).
Pdf417Choice pdf417Choice(const CLI::App& sub, const Pdf417Values& values, bool allowed);

// The names of the options, for "... is for pdf417 only".
inline constexpr const char* kPdf417OptionNames[] = {"--encoding", "--ecc", "--columns", "--rows",
                                                     "--row-height"};

void applyPdf417Choice(const Pdf417Choice& choice, halvorin::Options& options);

// For --verbose: "halvorin: PDF417 level 2, 3 columns, 4 rows, 12 codewords (5 of data)", the
// ECI after it when there is one, and a line break.
std::string describeLayout(const Pdf417Layout& layout);

}  // namespace halvorin::cli
