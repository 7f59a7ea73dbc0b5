#include "cli/pdf417_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>

#include "cli/options.h"
#include "halvorin/halvorin.h"

namespace halvorin::cli {
namespace {

bool given(const CLI::App& sub, const std::string& name) {
  const CLI::Option* option = sub.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

std::optional<int> wholeNumber(const CLI::App& sub, const std::string& option,
                               const std::string& value, int low, int high) {
  if (!given(sub, option)) return std::nullopt;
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

}  // namespace

void addPdf417Options(CLI::App& sub, Pdf417Values& values, const std::string& group) {
  sub.add_option("--encoding", values.encoding,
                 "how the text becomes bytes: auto (the default: every text reads back as "
                 "written, ASCII as always), utf8 (UTF-8 under ECI 000026) or codepage "
                 "(Windows-1252, '?' for any other character)")
      ->type_name("E")
      ->group(group);
  sub.add_option("--ecc", values.level, "the error correction level, 0 to 8 (default automatic)")
      ->type_name("N")
      ->group(group);
  sub.add_option("--columns", values.columns, "data columns, 1 to 30 (default automatic)")
      ->type_name("N")
      ->group(group);
  sub.add_option("--rows", values.rows,
                 "exactly this many rows, 3 to 90, with the columns that fit them")
      ->type_name("N")
      ->group(group);
  sub.add_option("--row-height", values.rowHeight,
                 "modules per row, 1 to 100 (default 4, the barcode font's)")
      ->type_name("N")
      ->group(group);
}

Pdf417Choice pdf417Choice(const CLI::App& sub, const Pdf417Values& values, bool allowed) {
  if (!allowed) {
    for (const char* name : kPdf417OptionNames) {
      if (given(sub, name)) throw UsageError{std::string(name) + " is for pdf417 only"};
    }
    return {};
  }
  Pdf417Choice choice;
  if (given(sub, "--encoding")) {
    if (values.encoding == "auto") {
      choice.encoding = Pdf417Choice::Encoding::Auto;
    } else if (values.encoding == "utf8") {
      choice.encoding = Pdf417Choice::Encoding::Utf8;
    } else if (values.encoding == "codepage") {
      choice.encoding = Pdf417Choice::Encoding::CodePage;
    } else {
      throw UsageError{"--encoding needs auto, utf8 or codepage, not '" + values.encoding + "'"};
    }
  }
  choice.level = wholeNumber(sub, "--ecc", values.level, 0, 8);
  choice.columns = wholeNumber(sub, "--columns", values.columns, 1, 30);
  choice.rows = wholeNumber(sub, "--rows", values.rows, 3, 90);
  choice.rowHeight = wholeNumber(sub, "--row-height", values.rowHeight, 1, 100);
  return choice;
}

void applyPdf417Choice(const Pdf417Choice& choice, halvorin::Options& options) {
  switch (choice.encoding) {
    case Pdf417Choice::Encoding::Auto:
      options.encoding = TextEncoding::Auto;
      break;
    case Pdf417Choice::Encoding::Utf8:
      options.encoding = TextEncoding::Utf8;
      break;
    case Pdf417Choice::Encoding::CodePage:
      options.encoding = TextEncoding::CodePage;
      break;
  }
  options.level = choice.level;
  options.columns = choice.columns;
  options.rows = choice.rows;
  options.rowHeight = choice.rowHeight;
}

std::string describeLayout(const Pdf417Layout& layout) {
  std::string line = "halvorin: PDF417 level " + std::to_string(layout.level) + ", " +
                     std::to_string(layout.columns) +
                     (layout.columns == 1 ? " column, " : " columns, ") +
                     std::to_string(layout.rows) + " rows, " + std::to_string(layout.codewords) +
                     " codewords (" + std::to_string(layout.dataCodewords) + " of data)";
  if (layout.eci) {
    char eci[16];
    std::snprintf(eci, sizeof eci, "%06d", static_cast<int>(*layout.eci));
    line += std::string(", ECI ") + eci;
  }
  if (layout.levelLowered) line += ", level lowered to fit";
  return line + "\n";
}

}  // namespace halvorin::cli
