// A test's own drawing of a LinearSymbol, so that its modules can be read by real decoders
// before any host draws them: a grey image, a whole number of pixels per module, bars reaching
// as their BarReach says, the bearer bars where the symbol has them, the standard quiet zones
// and a margin white, no text.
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
  int margin = 10;     // pixels of white above and below
  int sideMargin = 0;  // pixels of white left and right, beyond the quiet zones
};

// The logistics symbols (GS1-128, ITF-14) as their tests draw them: bars 50 modules high and a
// margin of 10 modules all round, at 3 pixels a module.
inline constexpr RasterOptions kLogisticsRaster{
    .pixelsPerModule = 3, .barHeight = 150, .margin = 30, .sideMargin = 30};

GreyImage rasterise(const symbologies::LinearSymbol& symbol, const RasterOptions& options = {});

}  // namespace halvorin::testing
