// Measuring lines of text in a face, in whole pixels of the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picturebox/font_catalog.h"
#include "picturebox/font_engine.h"
#include "picturebox/painter.h"

namespace halvorin::picturebox {

// An em in 1/64 pixel, across and down.
struct EmSize {
  std::int64_t x64;
  std::int64_t y64;
};

// The em of `points` on the standard screen as it is now (1440 / twips per pixel dots per inch,
// each direction on its own). An em above kMaxEmPixels raises 7.
EmSize emSize(float points);

// The face at that em, from this thread's engine.
SizedFont& sizedFont(const FontFace& face, EmSize em);

// The sum of the hinted advances.
std::int64_t lineWidth(SizedFont& font, const std::u32string& line);

// Where each glyph of a line starts when the pen starts at `x`: the hinted advances in turn.
std::vector<GlyphPlacement> placeGlyphs(SizedFont& font, const std::u32string& line,
                                        std::int64_t x);

}  // namespace halvorin::picturebox
