// The pixel buffer of a picture box: 0xRRGGBB pixels, row-major. Every write is clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "halvorin/picturebox/picture.h"

namespace halvorin::picturebox {

class Raster {
 public:
  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<std::uint32_t>& pixels() const noexcept { return pixels_; }

  // Changes the size, keeping the overlap at the top left and filling new area with `fill`.
  // Allocation happens before anything changes, so a failure leaves the raster as it was.
  void resize(int width, int height, std::uint32_t fill);
  void fill(std::uint32_t pixel);
  // Copies the picture onto the raster with its top left corner at (0, 0), clipped.
  void paste(const Picture& picture);

  bool contains(std::int64_t x, std::int64_t y) const noexcept {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // For a caller that has checked contains().
  void set(std::int64_t x, std::int64_t y, std::uint32_t pixel) noexcept {
    pixels_[static_cast<std::size_t>(y * width_ + x)] = pixel;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace halvorin::picturebox
