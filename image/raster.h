// A raster of 0xRRGGBB pixels, kept as bands of identical rows (pixel_rows.h): every write is
// clipped, splits the bands it starts and ends in, and writes each band's row once. A band's row
// shared with a picture is copied before it is written, so pictures never change.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "image/pixel_rows.h"

namespace halvorin::picturebox {

// Which pixels of a source a copy takes, and where they go.
struct CopyArea {
  std::int64_t left;  // the source's pixels left <= x < left + width, top <= y < top + height
  std::int64_t top;
  std::int64_t width;
  std::int64_t height;
  std::int64_t x;  // where (left, top) goes
  std::int64_t y;
};

class Raster {
 public:
  Raster() = default;
  // Allocates first, so a failure (std::bad_alloc) leaves nothing half-made.
  Raster(int width, int height, std::uint32_t fill);
  // Not copied: a copy would share rows that a painter may hold as its own (stamp()).
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  Raster(Raster&&) noexcept = default;
  Raster& operator=(Raster&&) noexcept = default;

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }

  // Makes the raster what a new one is, of no area, keeping its room for bands and its spare
  // rows for the next drawing; the rows it held go (to the pictures that share them).
  void clear() noexcept;

  // The writes below may throw std::bad_alloc (a band's row is copied, a band added); the
  // raster then holds what was written so far and stays consistent.
  void fill(std::uint32_t pixel);
  // Crops to, or grows to, `height` rows, new rows `fill`: in place, sharing what stays.
  void setHeight(int height, std::uint32_t fill);
  // Crops to, or grows to, `width` columns, new columns `fill`: rows that are ours and have the
  // room grow in place. On std::bad_alloc nothing has changed.
  void setWidth(int width, std::uint32_t fill);
  // Fills the pixels with left <= x < right and top <= y < bottom, clipped.
  void fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::uint32_t pixel) {
    left = left > 0 ? left : 0;
    top = top > 0 ? top : 0;
    right = right < width_ ? right : width_;
    bottom = bottom < height_ ? bottom : height_;
    if (left >= right || top >= bottom) return;
    // The next module of a barcode: the same rows as the last write, in a band of our own.
    if (hint_ < bands_.size() && bands_[hint_].top == top && bottomOf(hint_) == bottom &&
        bands_[hint_].row.unique()) {
      std::uint32_t* row = bands_[hint_].row.data();
      for (std::int64_t x = left; x < right; ++x) row[x] = pixel;
      return;
    }
    fillBands(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
              static_cast<int>(bottom), pixel);
  }
  // In the rows top <= y < bottom, fills left + begin * scale <= x < left + end * scale for
  // each span (in order, not overlapping), clipped.
  void fillSpans(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t scale,
                 std::span<const ColumnSpan> spans, std::uint32_t pixel) {
    top = top > 0 ? top : 0;
    bottom = bottom < height_ ? bottom : height_;
    if (top >= bottom || spans.empty()) return;
    // The next glyph of a line of text: the same rows as the last write, in a band of our own.
    if (hint_ < bands_.size() && bands_[hint_].top == top && bottomOf(hint_) == bottom &&
        bands_[hint_].row.unique()) {
      fillRow(bands_[hint_].row.data(), left, scale, spans, pixel);
      return;
    }
    fillSpanBands(static_cast<int>(top), static_cast<int>(bottom), left, scale, spans, pixel);
  }
  // Copies the source's pixels with their top left corner at (x, y), clipped. Rows that cover
  // whole rows of this raster are shared, not copied.
  void copyIn(const PictureRows& source, std::int64_t x, std::int64_t y);
  void copyIn(const Raster& source, std::int64_t x, std::int64_t y) {
    copyIn(source, {0, 0, source.width_, source.height_, x, y});
  }
  // Copies an area of the source, clipped to both, sharing rows as above.
  void copyIn(const Raster& source, const CopyArea& area);

  // The spans of fillSpans in one row: a row exclusiveRow gave, while the stamp stays.
  void fillRow(std::uint32_t* row, std::int64_t left, std::int64_t scale,
               std::span<const ColumnSpan> spans, std::uint32_t pixel) const noexcept {
    for (const ColumnSpan& s : spans) {
      std::int64_t l = left + s.begin * scale;
      std::int64_t r = left + s.end * scale;
      l = l > 0 ? l : 0;
      r = r < width_ ? r : width_;
      for (std::int64_t x = l; x < r; ++x) row[x] = pixel;
    }
  }
  // The rows as they are now, for a picture; they share this raster's rows. Asked again before
  // the raster changes, the same rows are given.
  std::shared_ptr<const PictureRows> rows() const;
  // Whether `rows` are what rows() gives now: a picture of the raster as it still is.
  bool holds(const std::shared_ptr<const PictureRows>& rows) const noexcept {
    return rows && rows == taken_ && takenAt_ == stamp();
  }

  // Changes whenever a band's row may have moved or become shared (and so is not to be written
  // in place): a painter that kept a row from exclusiveRow may write it while the stamp stays.
  // Stamps are unique among all rasters.
  struct Stamp {
    std::uint64_t raster = 0;  // unique among all rasters made
    std::uint64_t change = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const noexcept { return {id_, change_}; }
  // The row of the one band that holds exactly the rows top <= y < bottom, made ours alone, or
  // null when those rows are not one band.
  std::uint32_t* exclusiveRow(std::int64_t top, std::int64_t bottom);
  // The same for rows top to bottom that are several whole bands: each band's row, ours, in
  // `rows`. False, and nothing given, when a band reaches past either end.
  bool exclusiveRows(std::int64_t top, std::int64_t bottom, std::vector<std::uint32_t*>& rows);

  bool contains(std::int64_t x, std::int64_t y) const noexcept {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // For a caller that has checked contains().
  std::uint32_t pixel(std::int64_t x, std::int64_t y) const noexcept;
  std::size_t bandCount() const noexcept { return bands_.size(); }

 private:
  // Past this many bands a raster keeps one band per row: splitting a long list of bands near
  // its front would cost more than the bands save.
  static constexpr std::size_t kMostBands = 512;

  int bottomOf(std::size_t i) const noexcept {
    return i + 1 < bands_.size() ? bands_[i + 1].top : height_;
  }
  std::size_t bandAt(int y) const noexcept;
  // Bands first <= i < last that hold equal rows become one: a write that covers them all
  // leaves them equal, and one band is written once. Returns the new end.
  std::size_t mergeAlike(std::size_t first, std::size_t last);
  // fillSpans, its rows clipped already.
  void fillSpanBands(int top, int bottom, std::int64_t left, std::int64_t scale,
                     std::span<const ColumnSpan> spans, std::uint32_t pixel);
  // fillRect, clipped already.
  void fillBands(int left, int top, int right, int bottom, std::uint32_t pixel);
  // The index of the band that starts at y (0 <= y <= height), splitting the one that holds it.
  std::size_t splitAt(int y);
  // The bands from the one starting at top to the one ending at bottom, split where needed.
  std::pair<std::size_t, std::size_t> splitRange(int top, int bottom);
  std::uint32_t* writable(std::size_t band);
  void bandPerRow();
  void copyBands(const std::vector<Band>& bands, int sourceWidth, int sourceHeight,
                 const CopyArea& area);

  int width_ = 0;
  int height_ = 0;
  std::vector<Band> bands_;       // empty when the raster has no area
  mutable std::size_t hint_ = 0;  // the band found last
  // Rows of a cleared drawing that nothing else held, for the next drawing's bands: a raster
  // drawn again and again (labels) then allocates no rows. Up to kMostSpareBytes of them.
  std::vector<SharedRow> spare_;
  std::size_t spareBytes_ = 0;
  static constexpr std::size_t kMostSpareBytes = std::size_t{4} << 20;
  SharedRow spareCopyOf(const std::uint32_t* pixels);
  std::uint64_t id_ = newId();
  mutable std::uint64_t change_ = 0;
  mutable std::shared_ptr<const PictureRows> taken_;  // what rows() gave last, and when
  mutable Stamp takenAt_;
  static std::uint64_t newId() noexcept;
  void restamp() const noexcept { ++change_; }
};

}  // namespace halvorin::picturebox
