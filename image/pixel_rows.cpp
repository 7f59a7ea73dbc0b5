#include "image/pixel_rows.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "image/pixel_budget.h"

namespace halvorin::picturebox {

SharedRow::Header* SharedRow::allocate(int width) {
  const std::size_t bytes = sizeof(Header) + static_cast<std::size_t>(width) * 4;
  // Rows are the pixel memory of a draw: they are taken from the process's budget.
  takePixelMemory(bytes);
  void* memory = nullptr;
  try {
    memory = ::operator new (bytes, std::align_val_t{alignof(Header)});
  } catch (...) {
    givePixelMemory(bytes);
    throw;
  }
  return new (memory) Header{{1}, width};
}

SharedRow SharedRow::filled(int width, std::uint32_t pixel) {
  assert(width >= 1);
  SharedRow row;
  row.header_ = allocate(width);
  std::fill_n(row.data(), width, pixel);
  return row;
}

SharedRow SharedRow::copyOf(const std::uint32_t* pixels, int width) {
  SharedRow row;
  row.header_ = allocate(width);
  std::memcpy(row.data(), pixels, static_cast<std::size_t>(width) * 4);
  return row;
}

void SharedRow::release() noexcept {
  if (header_ && header_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    const std::size_t bytes = sizeof(Header) + static_cast<std::size_t>(header_->width) * 4;
    header_->~Header();
    ::operator delete (header_, std::align_val_t{alignof(Header)});
    givePixelMemory(bytes);
  }
  header_ = nullptr;
}

PictureRows::PictureRows(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height) {
  if (width > 0 && height > 0) {
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    const auto rowAt = [&](int y) {
      return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    };
    for (int y = 0; y < height; ++y) {
      if (y > 0 && std::memcmp(rowAt(y), rowAt(y - 1), rowBytes) == 0) continue;
      bands_.push_back({y, SharedRow::copyOf(rowAt(y), width)});
    }
  }
  std::call_once(flattened_, [&] { pixels_ = std::move(pixels); });
}

const std::uint32_t* PictureRows::row(int y) const noexcept {
  assert(y >= 0 && y < height_);
  const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                      [](int value, const Band& b) { return value < b.top; });
  return std::prev(after)->row.data();
}

const std::vector<std::uint32_t>& PictureRows::pixels() const {
  std::call_once(flattened_, [this] {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) *
                                      static_cast<std::size_t>(height_));
    for (std::size_t i = 0; i < bands_.size(); ++i) {
      const std::uint32_t* row = bands_[i].row.data();
      for (int y = bands_[i].top; y < bottomOf(i); ++y) {
        std::copy_n(row, width_, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
      }
    }
    pixels_ = std::move(pixels);
  });
  return pixels_;
}

}  // namespace halvorin::picturebox
