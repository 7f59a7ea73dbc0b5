// A test's own drawing of a LinearSymbol, so that its modules can be read by real decoders
// before any host draws them: a grey image, a whole number of pixels per module, bars reaching
// as their BarReach says, the standard quiet zones white, no text.
#pragma once

#include <cstdint>
#include <vector>

#include "symbologies/linear_symbol.h"

namespace halvorin::testing {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, 0 black, 255 white
};

struct RasterOptions {
  int pixelsPerModule = 3;
  int barHeight = 60;  // pixels, a Normal bar
  int addOnDrop = 15;  // pixels an add-on's bars start below the others
  int margin = 10;     // white above and below
};

GreyImage rasterise(const symbologies::LinearSymbol& symbol, const RasterOptions& options = {});

}  // namespace halvorin::testing
