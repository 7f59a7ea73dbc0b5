// Measuring and drawing lines of text in a face, in whole pixels.
#pragma once

#include <cstdint>
#include <string>

#include "picturebox/font_catalog.h"
#include "picturebox/font_engine.h"
#include "picturebox/raster.h"

namespace halvorin::picturebox {

// The face at `points` on the standard screen as it is now (1440 / twips per pixel dots per
// inch, each direction on its own), from this thread's engine. An em above the cap raises 7.
SizedFont& sizedFont(const FontFace& face, float points);

// The sum of the hinted advances.
std::int64_t lineWidth(SizedFont& font, const std::u32string& line);

// Draws one line with its top at `top` and its pen starting at `x`; only pixels of the raster
// are touched.
void drawTextLine(Raster& raster, SizedFont& font, const std::u32string& line, std::int64_t x,
                  std::int64_t top, std::uint32_t pixel);

}  // namespace halvorin::picturebox
