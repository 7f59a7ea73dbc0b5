#include "glyph_bitmap.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "symbologies/pdf417/glyph_tables.h"

namespace halvorin::pdf417::test {
namespace {

std::string modulesOf(char16_t glyph) {
  switch (glyph) {
    case u'*':
      return "01";
    case u'+':
      return "1111111101010100";
    case u'-':
      return "11111101000101001";
    default:
      break;
  }
  const std::size_t index = kGlyphAlphabet.find(static_cast<char>(glyph));
  if (glyph > 0x7F || index == std::string_view::npos) {
    throw std::invalid_argument("not a glyph of the barcode font");
  }
  std::string bits;
  for (int bit = 4; bit >= 0; --bit) bits.push_back(((index >> bit) & 1) != 0 ? '1' : '0');
  return bits;
}

}  // namespace

Bitmap renderGlyphString(const std::u16string& glyphs, BitmapScale scale) {
  std::vector<std::string> rows;
  std::u16string_view rest = glyphs;
  while (!rest.empty()) {
    const std::size_t end = rest.find(u"\r\n");
    const std::u16string_view line = rest.substr(0, end);
    std::string modules;
    for (char16_t glyph : line) modules += modulesOf(glyph);
    rows.push_back(std::move(modules));
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 2);
  }

  std::size_t widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, row.size());
  Bitmap bitmap;
  bitmap.width = static_cast<int>(widest) * scale.moduleWidth + 2 * scale.margin;
  bitmap.height = static_cast<int>(rows.size()) * scale.rowHeight + 2 * scale.margin;
  bitmap.pixels.assign(
      static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 255);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t m = 0; m < rows[r].size(); ++m) {
      if (rows[r][m] != '1') continue;
      for (int dy = 0; dy < scale.rowHeight; ++dy) {
        const int y = scale.margin + static_cast<int>(r) * scale.rowHeight + dy;
        for (int dx = 0; dx < scale.moduleWidth; ++dx) {
          const int x = scale.margin + static_cast<int>(m) * scale.moduleWidth + dx;
          bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                        static_cast<std::size_t>(x)] = 0;
        }
      }
    }
  }
  return bitmap;
}

}  // namespace halvorin::pdf417::test
