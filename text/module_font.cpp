#include "text/module_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <numeric>

namespace halvorin::picturebox {
namespace {

// Beyond these the face is not a barcode font of bars (ours has 38 glyphs, the widest 18
// modules): a text face must not be taken for one, nor cost a long look.
constexpr FT_Long kMaxGlyphs = 1024;
constexpr FT_Pos kMaxModulesPerGlyph = 64;

struct Bar {
  FT_Pos left;
  FT_Pos right;
};

// The contour as a bar from the baseline to `top`: four on-curve points at the corners of an
// axis-aligned rectangle. Contours of fewer than three points enclose nothing (a glyph without
// bars carries a lone point, to hold its hinting program): they give no bar and are no fault.
bool readContour(const FT_Outline& outline, int first, int last, FT_Pos top,
                 std::vector<Bar>& bars) {
  const int count = last - first + 1;
  if (count < 3) return true;
  if (count != 4) return false;
  FT_Pos left = outline.points[first].x;
  FT_Pos right = left;
  for (int i = first; i <= last; ++i) {
    if (FT_CURVE_TAG(outline.tags[i]) != FT_CURVE_TAG_ON) return false;
    left = std::min(left, outline.points[i].x);
    right = std::max(right, outline.points[i].x);
  }
  bool corner[2][2] = {};
  for (int i = first; i <= last; ++i) {
    const FT_Vector& p = outline.points[i];
    if ((p.x != left && p.x != right) || (p.y != 0 && p.y != top)) return false;
    corner[p.x == right][p.y == top] = true;
  }
  if (left == right || !(corner[0][0] && corner[0][1] && corner[1][0] && corner[1][1])) {
    return false;
  }
  bars.push_back({left, right});
  return true;
}

}  // namespace

std::shared_ptr<const ModuleFace> ModuleFace::read(FT_FaceRec_& ftFace) {
  FT_Face face = &ftFace;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->ascender <= 0 ||
      face->descender != 0 || face->num_glyphs <= 0 || face->num_glyphs > kMaxGlyphs) {
    return nullptr;
  }
  const FT_Pos top = face->ascender;
  std::vector<std::vector<Bar>> bars(static_cast<std::size_t>(face->num_glyphs));
  std::vector<FT_Pos> advances(bars.size());
  FT_Pos unit = 0;  // the module: what every edge and advance is a multiple of
  constexpr FT_Int32 kUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  for (FT_Long index = 0; index < face->num_glyphs; ++index) {
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(index), kUnscaled) != 0) return nullptr;
    const FT_GlyphSlotRec* slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->metrics.horiAdvance < 0) return nullptr;
    const FT_Outline& outline = slot->outline;
    std::vector<Bar>& glyphBars = bars[static_cast<std::size_t>(index)];
    for (int contour = 0, first = 0; contour < outline.n_contours; ++contour) {
      const int last = outline.contours[contour];
      if (!readContour(outline, first, last, top, glyphBars)) return nullptr;
      first = last + 1;
    }
    advances[static_cast<std::size_t>(index)] = slot->metrics.horiAdvance;
    unit = std::gcd(unit, slot->metrics.horiAdvance);
    for (const Bar& bar : glyphBars) unit = std::gcd(std::gcd(unit, bar.left), bar.right);
  }
  if (unit <= 0) return nullptr;

  std::vector<ModuleGlyph> glyphs(bars.size());
  for (std::size_t index = 0; index < bars.size(); ++index) {
    ModuleGlyph& glyph = glyphs[index];
    if (advances[index] / unit > kMaxModulesPerGlyph) return nullptr;
    glyph.advance = static_cast<int>(advances[index] / unit);
    for (const Bar& bar : bars[index]) {
      if (bar.left < 0 || bar.right / unit > kMaxModulesPerGlyph) return nullptr;
      glyph.bars.push_back({static_cast<int>(bar.left / unit), static_cast<int>(bar.right / unit)});
    }
    std::ranges::sort(glyph.bars, {}, &ColumnSpan::begin);
  }
  return std::shared_ptr<const ModuleFace>(
      new ModuleFace(face->units_per_EM, static_cast<int>(unit), std::move(glyphs)));
}

std::int64_t ModuleFace::modulePixels(std::int64_t emX64) const noexcept {
  const std::int64_t units = emX64 * unitsPerModule_;  // 1/64 pixel times units per em
  const std::int64_t perPixel = std::int64_t{unitsPerEm_} * 64;
  return std::max<std::int64_t>(1, (2 * units + perPixel) / (2 * perPixel));
}

}  // namespace halvorin::picturebox
