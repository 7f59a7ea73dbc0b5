#include "picturebox/raster.h"

#include <algorithm>

namespace halvorin::picturebox {

Raster::Raster(int width, int height, std::uint32_t fill)
    : width_(width),
      height_(height),
      pixels_(std::make_shared<std::vector<std::uint32_t>>(
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)) {}

void Raster::detach() {
  if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint32_t>>(*pixels_);
}

void Raster::fill(std::uint32_t pixel) {
  if (pixels_.use_count() > 1) {
    pixels_ = std::make_shared<std::vector<std::uint32_t>>(pixels_->size(), pixel);
    return;
  }
  std::fill(pixels_->begin(), pixels_->end(), pixel);
}

void Raster::fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                      std::uint32_t pixel) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, width_);
  bottom = std::min<std::int64_t>(bottom, height_);
  if (left >= right || top >= bottom) return;
  detach();
  for (std::int64_t y = top; y < bottom; ++y) {
    const auto row = pixels_->begin() + static_cast<std::ptrdiff_t>(y * width_);
    std::fill(row + left, row + right, pixel);
  }
}

void Raster::copyIn(const std::uint32_t* source, int width, int height, std::int64_t x,
                    std::int64_t y) {
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -x);
  const std::int64_t lastColumn = std::min<std::int64_t>(width, width_ - x);
  const std::int64_t firstRow = std::max<std::int64_t>(0, -y);
  const std::int64_t lastRow = std::min<std::int64_t>(height, height_ - y);
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  // A source in the shared buffer stays valid: detaching leaves it with its other owner.
  detach();
  for (std::int64_t row = firstRow; row < lastRow; ++row) {
    const std::uint32_t* from = source + row * width;
    std::copy(from + firstColumn, from + lastColumn,
              pixels_->begin() + static_cast<std::ptrdiff_t>((y + row) * width_ + x + firstColumn));
  }
}

}  // namespace halvorin::picturebox
