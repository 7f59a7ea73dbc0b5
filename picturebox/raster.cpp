#include "picturebox/raster.h"

#include <algorithm>

namespace halvorin::picturebox {

void Raster::resize(int width, int height, std::uint32_t fill) {
  std::vector<std::uint32_t> resized(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    const auto from = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::copy(from, from + keepWidth, resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void Raster::fill(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

void Raster::paste(const Picture& picture) {
  const int w = std::min(width_, picture.width());
  const int h = std::min(height_, picture.height());
  const auto& source = picture.pixels();
  for (int y = 0; y < h; ++y) {
    const auto from = source.begin() + static_cast<std::ptrdiff_t>(y) * picture.width();
    std::copy(from, from + w, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
}

}  // namespace halvorin::picturebox
