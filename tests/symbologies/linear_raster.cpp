#include "linear_raster.h"

#include <cstddef>

namespace halvorin::testing {

GreyImage rasterise(const symbologies::LinearSymbol& symbol, const RasterOptions& options) {
  using symbologies::BarReach;
  const int px = options.pixelsPerModule;
  const int guard = static_cast<int>(symbol.guardExtension * px);
  const int modules = static_cast<int>(symbol.modules.size());
  GreyImage image;
  image.width = (symbol.quietLeft + modules + symbol.quietRight) * px;
  image.height = options.margin * 2 + options.barHeight + guard;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF);
  for (int m = 0; m < modules; ++m) {
    if (symbol.modules[m] != '1') continue;
    const BarReach reach = symbol.reach[m];
    const int top = options.margin + (reach == BarReach::AddOn ? options.addOnDrop : 0);
    const int bottom = options.margin + options.barHeight + (reach == BarReach::Guard ? guard : 0);
    const int left = (symbol.quietLeft + m) * px;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < left + px; ++x) {
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
      }
    }
  }
  return image;
}

}  // namespace halvorin::testing
