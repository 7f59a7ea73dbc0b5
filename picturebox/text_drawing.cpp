#include "picturebox/text_drawing.h"

#include <algorithm>
#include <cmath>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::picturebox {
namespace {

// Points are 1/72 inch and a twip 1/1440 inch: an em of p points is 20 p twips.
constexpr double kTwipsPerPoint = 20.0;

std::int64_t emIn64ths(float points, float twipsPerPixel) {
  const double em = points * kTwipsPerPoint / twipsPerPixel;
  if (!(em <= kMaxEmPixels)) runtime::raise(runtime::RuntimeError::OutOfMemory);
  return std::max<std::int64_t>(1, std::llround(em * 64.0));
}

void drawGlyph(Raster& raster, const Glyph& glyph, std::int64_t left, std::int64_t top,
               std::uint32_t pixel) {
  // Only the rows and columns that fall on the raster are visited.
  const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
  const std::int64_t lastRow = std::min<std::int64_t>(glyph.rows, raster.height() - top);
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
  const std::int64_t lastColumn = std::min<std::int64_t>(glyph.width, raster.width() - left);
  for (std::int64_t row = firstRow; row < lastRow; ++row) {
    for (std::int64_t column = firstColumn; column < lastColumn; ++column) {
      if (glyph.inked(static_cast<int>(row), static_cast<int>(column))) {
        raster.set(left + column, top + row, pixel);
      }
    }
  }
}

}  // namespace

SizedFont& sizedFont(const FontFace& face, float points) {
  const runtime::StandardScreen& screen = runtime::standardScreen();
  return FontEngine::thisThread().font(face, emIn64ths(points, screen.twipsPerPixelX()),
                                       emIn64ths(points, screen.twipsPerPixelY()));
}

std::int64_t lineWidth(SizedFont& font, const std::u32string& line) {
  std::int64_t width = 0;
  for (char32_t c : line) width += font.glyph(c).advance;
  return width;
}

void drawTextLine(Raster& raster, SizedFont& font, const std::u32string& line, std::int64_t x,
                  std::int64_t top, std::uint32_t pixel) {
  const std::int64_t baseline = top + font.ascender();
  std::int64_t pen = x;
  for (char32_t c : line) {
    const Glyph& glyph = font.glyph(c);
    drawGlyph(raster, glyph, pen + glyph.left, baseline - glyph.top, pixel);
    pen += glyph.advance;
  }
}

}  // namespace halvorin::picturebox
