#include "pdf417/glyph_string.h"

#include "halvorin/runtime/checked.h"
#include "pdf417/glyph_tables.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::u16string_view kRowStart = u"+*";
constexpr char16_t kCodewordEnd = u'*';
constexpr std::u16string_view kRowEnd = u"-\r\n";

void appendGlyphs(std::u16string& out, std::string_view table, Codeword codeword) {
  const std::string_view glyphs = table.substr(3 * std::size_t{codeword}, 3);
  out.append(glyphs.begin(), glyphs.end());
  out.push_back(kCodewordEnd);
}

}  // namespace

RowIndicators rowIndicators(std::int16_t row, std::int16_t rows, std::int16_t level,
                            std::int16_t columns) {
  const int a = (rows - 1) / 3;
  const int b = 3 * level + (rows - 1) % 3;
  const int c = columns - 1;
  const int base = 30 * (row / 3);
  switch (row % 3) {
    case 0:
      return {static_cast<Codeword>(base + a), static_cast<Codeword>(base + c)};
    case 1:
      return {static_cast<Codeword>(base + b), static_cast<Codeword>(base + a)};
    default:
      return {static_cast<Codeword>(base + c), static_cast<Codeword>(base + b)};
  }
}

std::u16string buildGlyphString(const Codewords& CodewordText, std::int16_t level,
                                std::int16_t columns) {
  const auto width = static_cast<std::size_t>(columns);
  const auto rows = runtime::checkedNarrow<std::int16_t>(CodewordText.size() / width);
  std::u16string out;
  out.reserve(static_cast<std::size_t>(rows) * (4 * width + 13));
  for (std::int16_t row = 0; row < rows; ++row) {
    const std::string_view table = GlyphTables[static_cast<std::size_t>(row % 3)];
    const RowIndicators indicators = rowIndicators(row, rows, level, columns);
    out += kRowStart;
    appendGlyphs(out, table, indicators.left);
    for (std::size_t i = 0; i < width; ++i) {
      appendGlyphs(out, table, CodewordText[static_cast<std::size_t>(row) * width + i]);
    }
    appendGlyphs(out, table, indicators.right);
    out += kRowEnd;
  }
  return out;
}

}  // namespace halvorin::pdf417
