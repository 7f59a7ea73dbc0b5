// One-pixel lines on a raster, in pixel coordinates that may be fractional, huge or negative.
#pragma once

#include <cstdint>

#include "picturebox/raster.h"

namespace halvorin::picturebox {

// Draws the line from (x1, y1) to (x2, y2), both end points included. Each end is rounded to
// the nearest pixel, halves to even; the pixels between are those nearest the ideal line
// between the two end pixels (at an exact tie, the one further down or right), the same for
// either direction. Everything outside the raster is clipped. A non-finite coordinate raises 6.
void drawLine(Raster& raster, double x1, double y1, double x2, double y2, std::uint32_t pixel);

}  // namespace halvorin::picturebox
