#include "symbologies/pdf417/glyph_string.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/pdf417/glyph_tables.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::u16string_view kRowStart = u"+*";
constexpr char16_t kCodewordEnd = u'*';
constexpr std::u16string_view kRowEnd = u"-\r\n";
// Each codeword is its three letters and the "*" that ends it.
constexpr std::size_t kCodewordGlyphs = 4;

char16_t* appendGlyphs(char16_t* out, std::string_view table, Codeword codeword) {
  // Every codeword is below 929 by construction; the test keeps a fault from reading past the
  // table.
  if (3 * std::size_t{codeword} + 3 > table.size()) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  const char* glyphs = table.data() + 3 * std::size_t{codeword};
  out[0] = static_cast<unsigned char>(glyphs[0]);
  out[1] = static_cast<unsigned char>(glyphs[1]);
  out[2] = static_cast<unsigned char>(glyphs[2]);
  out[3] = kCodewordEnd;
  return out + kCodewordGlyphs;
}

char16_t* append(char16_t* out, std::u16string_view text) {
  for (const char16_t c : text) *out++ = c;
  return out;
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
  // The string's length is known, so it is made once and filled in place.
  const std::size_t rowLength = kRowStart.size() + (width + 2) * kCodewordGlyphs + kRowEnd.size();
  std::u16string out(static_cast<std::size_t>(rows) * rowLength, u'\0');
  char16_t* cursor = out.data();
  for (std::int16_t row = 0; row < rows; ++row) {
    const std::string_view table = GlyphTables[static_cast<std::size_t>(row % 3)];
    const RowIndicators indicators = rowIndicators(row, rows, level, columns);
    cursor = append(cursor, kRowStart);
    cursor = appendGlyphs(cursor, table, indicators.left);
    const Codeword* codewords = CodewordText.data() + static_cast<std::size_t>(row) * width;
    for (std::size_t i = 0; i < width; ++i) cursor = appendGlyphs(cursor, table, codewords[i]);
    cursor = appendGlyphs(cursor, table, indicators.right);
    cursor = append(cursor, kRowEnd);
  }
  return out;
}

}  // namespace halvorin::pdf417
