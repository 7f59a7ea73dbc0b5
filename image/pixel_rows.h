// Pixels kept as bands of identical rows. A band holds one row for all of its rows; the row is
// counted and shared between the raster that drew it and the pictures taken from it, and copied
// only when it is written while shared. A barcode's rows are nearly all alike, so a bar drawn
// down the whole symbol costs one store per band instead of one per row, a picture of it costs
// a handful of counted references, and its PNG packs each distinct row once.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <vector>

namespace halvorin::picturebox {

// Columns begin <= x < end of a row.
struct ColumnSpan {
  int begin;
  int end;
};

// A counted row of pixels. Counting is atomic: a picture may be dropped on another thread than
// the raster that shares its rows.
class SharedRow {
 public:
  SharedRow() noexcept = default;
  // A row of `width` pixels (1 or more), all `pixel`. May throw std::bad_alloc.
  static SharedRow filled(int width, std::uint32_t pixel);
  // A row of `width` pixels copied from `pixels`. May throw std::bad_alloc.
  static SharedRow copyOf(const std::uint32_t* pixels, int width);

  SharedRow(const SharedRow& other) noexcept : header_(other.header_) { retain(); }
  SharedRow(SharedRow&& other) noexcept : header_(other.header_) { other.header_ = nullptr; }
  SharedRow& operator=(const SharedRow& other) noexcept {
    SharedRow copy(other);
    swap(copy);
    return *this;
  }
  SharedRow& operator=(SharedRow&& other) noexcept {
    SharedRow moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~SharedRow() { release(); }

  explicit operator bool() const noexcept { return header_ != nullptr; }
  // The pixels the row has room for: its holders may use fewer (a raster that narrowed).
  int capacity() const noexcept { return header_->width; }
  const std::uint32_t* data() const noexcept {
    return reinterpret_cast<const std::uint32_t*>(header_ + 1);
  }
  // For the one holder of a unique() row.
  std::uint32_t* data() noexcept {
    assert(unique());
    return reinterpret_cast<std::uint32_t*>(header_ + 1);
  }
  // True when nothing else holds the row, so that writing it changes no one else's pixels. The
  // acquire pairs with the release of the last other holder: its reads happen before our writes.
  bool unique() const noexcept { return header_->refs.load(std::memory_order_acquire) == 1; }
  bool operator==(const SharedRow& other) const noexcept { return header_ == other.header_; }
  void swap(SharedRow& other) noexcept { std::swap(header_, other.header_); }

 private:
  struct alignas(16) Header {
    std::atomic<std::int32_t> refs;
    std::int32_t width;
  };
  static Header* allocate(int width);
  void retain() noexcept {
    if (header_) header_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept;

  Header* header_ = nullptr;
};

// The rows from `top` to the next band's top (or the bottom of the picture) are all `row`.
struct Band {
  int top;
  SharedRow row;
};

// The rows of an immutable picture: bands in order from row 0, the first at top 0, each row
// `width` pixels. A picture of no area has no bands.
class PictureRows {
 public:
  PictureRows(int width, int height, std::vector<Band> bands) noexcept
      : width_(width), height_(height), bands_(std::move(bands)) {}
  // The bands of a row-major buffer of width x height pixels (runs of equal rows become one
  // band), keeping the buffer as what pixels() gives. May throw std::bad_alloc.
  PictureRows(int width, int height, std::vector<std::uint32_t> pixels);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<Band>& bands() const noexcept { return bands_; }
  // Where band i ends.
  int bottomOf(std::size_t i) const noexcept {
    return i + 1 < bands_.size() ? bands_[i + 1].top : height_;
  }
  // The row y (0 <= y < height).
  const std::uint32_t* row(int y) const noexcept;
  // All pixels row-major, made on first use and kept.
  const std::vector<std::uint32_t>& pixels() const;

 private:
  int width_;
  int height_;
  std::vector<Band> bands_;
  mutable std::once_flag flattened_;
  mutable std::vector<std::uint32_t> pixels_;
};

}  // namespace halvorin::picturebox
