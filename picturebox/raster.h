// A buffer of 0xRRGGBB pixels, row-major. Every write is clipped. The buffer can be shared with
// pictures (share()): the raster copies it before it next changes it, so a picture taken of it
// never changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "halvorin/picturebox/picture.h"

namespace halvorin::picturebox {

class Raster {
 public:
  Raster() : pixels_(std::make_shared<std::vector<std::uint32_t>>()) {}
  // Allocates first, so a failure (std::bad_alloc) leaves nothing half-made.
  Raster(int width, int height, std::uint32_t fill);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<std::uint32_t>& pixels() const noexcept { return *pixels_; }
  // The buffer, for a picture of the raster as it is now.
  std::shared_ptr<const std::vector<std::uint32_t>> share() const noexcept { return pixels_; }
  // Makes the buffer the raster's own before a write; set() expects it done.
  void detach();

  void fill(std::uint32_t pixel);
  // Fills the pixels with left <= x < right and top <= y < bottom, clipped.
  void fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::uint32_t pixel);
  // Copies width x height pixels (rows `width` apart) with their top left corner at (x, y),
  // clipped.
  void copyIn(const std::uint32_t* source, int width, int height, std::int64_t x, std::int64_t y);
  void copyIn(const Raster& source, std::int64_t x, std::int64_t y) {
    copyIn(source.pixels_->data(), source.width_, source.height_, x, y);
  }

  bool contains(std::int64_t x, std::int64_t y) const noexcept {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // For a caller that has checked contains() and detached the buffer.
  void set(std::int64_t x, std::int64_t y, std::uint32_t pixel) noexcept {
    (*pixels_)[static_cast<std::size_t>(y * width_ + x)] = pixel;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<std::vector<std::uint32_t>> pixels_;
};

}  // namespace halvorin::picturebox
