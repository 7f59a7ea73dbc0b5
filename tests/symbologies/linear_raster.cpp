#include "linear_raster.h"

#include <cmath>
#include <cstddef>

namespace halvorin::testing {
namespace {

void fill(GreyImage& image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
  }
}

}  // namespace

GreyImage rasterise(const symbologies::LinearSymbol& symbol, const RasterOptions& options) {
  using symbologies::BarReach;
  const int px = options.pixelsPerModule;
  const int guard = static_cast<int>(symbol.guardExtension * px);
  const int bearer = static_cast<int>(std::lround(symbol.bearers.width * px));
  const int side = symbol.bearers.frame ? bearer : 0;
  const int modules = static_cast<int>(symbol.modules.size());
  const int inner = (symbol.quietLeft + modules + symbol.quietRight) * px;
  GreyImage image;
  image.width = 2 * options.sideMargin + 2 * side + inner;
  image.height = 2 * options.margin + 2 * bearer + options.barHeight + guard;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF);
  if (bearer > 0) {
    const int left = options.sideMargin;
    const int right = image.width - options.sideMargin;
    const int top = options.margin;
    const int bottom = image.height - options.margin;
    fill(image, left, top, right, top + bearer);
    fill(image, left, bottom - bearer, right, bottom);
    if (symbol.bearers.frame) {
      fill(image, left, top, left + side, bottom);
      fill(image, right - side, top, right, bottom);
    }
  }
  const int x0 = options.sideMargin + side + symbol.quietLeft * px;
  const int y0 = options.margin + bearer;
  for (int m = 0; m < modules; ++m) {
    if (symbol.modules[static_cast<std::size_t>(m)] != '1') continue;
    // Modules put in from elsewhere (an oracle's) may come without their reach: Normal.
    const BarReach reach = static_cast<std::size_t>(m) < symbol.reach.size()
                               ? symbol.reach[static_cast<std::size_t>(m)]
                               : BarReach::Normal;
    const int top = y0 + (reach == BarReach::AddOn ? options.addOnDrop : 0);
    const int bottom = y0 + options.barHeight + (reach == BarReach::Guard ? guard : 0);
    fill(image, x0 + m * px, top, x0 + (m + 1) * px, bottom);
  }
  return image;
}

}  // namespace halvorin::testing
