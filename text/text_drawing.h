// Measuring lines of text in a face, in whole pixels of the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/font_catalog.h"
#include "text/font_engine.h"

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

}  // namespace halvorin::picturebox
