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

}  // namespace

EmSize emSize(float points) {
  const runtime::TwipsPerPixel screen = runtime::screenTwipsPerPixel();
  return {emIn64ths(points, screen.x), emIn64ths(points, screen.y)};
}

SizedFont& sizedFont(const FontFace& face, EmSize em) {
  return FontEngine::thisThread().font(face, em.x64, em.y64);
}

std::int64_t lineWidth(SizedFont& font, const std::u32string& line) {
  std::int64_t width = 0;
  for (char32_t c : line) width += font.glyph(c).advance;
  return width;
}

std::vector<GlyphPlacement> placeGlyphs(SizedFont& font, const std::u32string& line,
                                        std::int64_t x) {
  std::vector<GlyphPlacement> glyphs;
  glyphs.reserve(line.size());
  std::int64_t pen = x;
  for (char32_t c : line) {
    glyphs.push_back({c, pen});
    pen += font.glyph(c).advance;
  }
  return glyphs;
}

}  // namespace halvorin::picturebox
