// A barcode font whose glyphs are bars of whole modules: the font "Code PDF417", which prints a
// PDF417 symbol row by row. A reader needs every module of a symbol the same whole number of
// device pixels, which the rasterizer cannot give at most sizes (a module of 1.5 or 6.25 pixels
// comes out as bars of unequal widths). So its glyphs are not rasterized: each is read once from
// the font as its module pattern and painted on the pixel grid, every module the same whole
// number of pixels and every bar the full height of the line, so that printed rows tile.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "image/pixel_rows.h"

// FreeType's face object, named without its headers.
struct FT_FaceRec_;

namespace halvorin::picturebox {

// One glyph: its bars, in modules from the pen, and its advance.
struct ModuleGlyph {
  int advance = 0;
  std::vector<ColumnSpan> bars;
};

class ModuleFace {
 public:
  // The family whose glyphs are painted from their patterns.
  static constexpr std::u16string_view kFamily = u"Code PDF417";

  // The patterns of a face opened unscaled (or at any size: outlines are read in font
  // units), or null unless every glyph is made of bars of whole modules from the baseline to the
  // ascender (and the face has no descender). A face of another design is rasterized as usual.
  static std::shared_ptr<const ModuleFace> read(FT_FaceRec_& ftFace);

  // By glyph index; the empty glyph for an index beyond the face's.
  const ModuleGlyph& glyph(unsigned index) const noexcept {
    static const ModuleGlyph kNone;
    return index < glyphs_.size() ? glyphs_[index] : kNone;
  }
  // The module in pixels at an em of emX64 / 64 pixels across: the nearest whole number (a
  // half rounds up), at least one.
  std::int64_t modulePixels(std::int64_t emX64) const noexcept;

 private:
  ModuleFace(int unitsPerEm, int unitsPerModule, std::vector<ModuleGlyph> glyphs)
      : unitsPerEm_(unitsPerEm), unitsPerModule_(unitsPerModule), glyphs_(std::move(glyphs)) {}

  int unitsPerEm_;
  int unitsPerModule_;
  std::vector<ModuleGlyph> glyphs_;
};

}  // namespace halvorin::picturebox
