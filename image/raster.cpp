#include "image/raster.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace halvorin::picturebox {

std::uint64_t Raster::newId() noexcept {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t* Raster::exclusiveRow(std::int64_t top, std::int64_t bottom) {
  if (top < 0 || bottom > height_ || top >= bottom) return nullptr;
  const std::size_t i = bandAt(static_cast<int>(top));
  if (bands_[i].top != top || bottomOf(i) != bottom) return nullptr;
  return writable(i);
}

bool Raster::exclusiveRows(std::int64_t top, std::int64_t bottom,
                           std::vector<std::uint32_t*>& rows) {
  if (top < 0 || bottom > height_ || top >= bottom) return false;
  const std::size_t first = bandAt(static_cast<int>(top));
  if (bands_[first].top != top) return false;
  std::size_t last = first + 1;
  while (last < bands_.size() && bands_[last].top < bottom) ++last;
  if (bottomOf(last - 1) != bottom) return false;
  // (Making a band's row ours changes no other band's.)
  for (std::size_t i = first; i < last; ++i) rows.push_back(writable(i));
  return true;
}

Raster::Raster(int width, int height, std::uint32_t fill) : width_(width), height_(height) {
  if (width > 0 && height > 0) bands_.push_back({0, SharedRow::filled(width, fill)});
}

std::size_t Raster::bandAt(int y) const noexcept {
  // Drawing tends to stay in one band, or move to the next.
  for (std::size_t i = hint_; i < std::min(hint_ + 2, bands_.size()); ++i) {
    if (bands_[i].top <= y && y < bottomOf(i)) return hint_ = i;
  }
  const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                      [](int value, const Band& b) { return value < b.top; });
  return hint_ = static_cast<std::size_t>(after - bands_.begin()) - 1;
}

std::size_t Raster::splitAt(int y) {
  if (y >= height_) return bands_.size();
  const std::size_t i = bandAt(y);
  if (bands_[i].top == y) return i;
  if (bands_.size() >= kMostBands) {
    bandPerRow();
    return hint_ = static_cast<std::size_t>(y);
  }
  bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(i) + 1, Band{y, bands_[i].row});
  restamp();
  return hint_ = i + 1;
}

std::pair<std::size_t, std::size_t> Raster::splitRange(int top, int bottom) {
  std::size_t first = splitAt(top);
  const std::size_t last = splitAt(bottom);
  // The second split may have turned the raster into one band per row.
  if (bands_[first].top != top) first = static_cast<std::size_t>(top);
  return {first, last};
}

void Raster::bandPerRow() {
  std::vector<Band> rows;
  rows.reserve(static_cast<std::size_t>(height_));
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    for (int y = bands_[i].top; y < bottomOf(i); ++y) rows.push_back({y, bands_[i].row});
  }
  bands_ = std::move(rows);
  restamp();
}

std::uint32_t* Raster::writable(std::size_t band) {
  SharedRow& row = bands_[band].row;
  if (!row.unique()) {
    row = spareCopyOf(std::as_const(row).data());
    restamp();
  }
  return row.data();
}

SharedRow Raster::spareCopyOf(const std::uint32_t* pixels) {
  while (!spare_.empty()) {
    SharedRow row = std::move(spare_.back());
    spare_.pop_back();
    spareBytes_ -= static_cast<std::size_t>(row.capacity()) * 4;
    if (row.capacity() >= width_) {  // (the raster may have grown since)
      std::memcpy(row.data(), pixels, static_cast<std::size_t>(width_) * 4);
      return row;
    }
  }
  return SharedRow::copyOf(pixels, width_);
}

void Raster::clear() noexcept {
  width_ = 0;
  height_ = 0;
  bands_.clear();
  hint_ = 0;
  taken_.reset();
  takenAt_ = {};
  restamp();
}

void Raster::fill(std::uint32_t pixel) {
  if (bands_.empty()) return;
  // The first band's row is kept when it is ours alone: a raster cleared again and again for
  // labels of one size allocates nothing.
  // The rows last taken share our rows until no picture holds them any more.
  if (taken_ && taken_.use_count() == 1) taken_.reset();
  for (std::size_t i = 1; i < bands_.size(); ++i) {
    SharedRow& row = bands_[i].row;
    const auto bytes = static_cast<std::size_t>(row.capacity()) * 4;
    // (Bands may share a row; only its last holder finds it unique.)
    if (row.unique() && row.capacity() >= width_ && spareBytes_ + bytes <= kMostSpareBytes) {
      spare_.push_back(std::move(row));
      spareBytes_ += bytes;
    }
  }
  bands_.erase(bands_.begin() + 1, bands_.end());
  hint_ = 0;
  restamp();
  if (bands_[0].row.unique()) {
    std::fill_n(bands_[0].row.data(), width_, pixel);
  } else {
    bands_[0].row = SharedRow::filled(width_, pixel);
  }
}

std::size_t Raster::mergeAlike(std::size_t first, std::size_t last) {
  const auto bytes = static_cast<std::size_t>(width_) * 4;
  for (std::size_t i = first; i + 1 < last;) {
    const SharedRow& a = bands_[i].row;
    const SharedRow& b = bands_[i + 1].row;
    if (a == b || std::memcmp(a.data(), b.data(), bytes) == 0) {
      bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      restamp();
      --last;
    } else {
      ++i;
    }
  }
  return last;
}

void Raster::setWidth(int width, std::uint32_t fill) {
  if (width == width_) return;
  if (width == 0 || height_ == 0 || bands_.empty()) {
    // Into the room the bands have (a raster drawn again after clear()). A row is added only
    // to a raster that had none: a failure to add it changes nothing.
    SharedRow row;
    if (width > 0 && height_ > 0) row = SharedRow::filled(width, fill);
    bands_.clear();
    if (row) bands_.push_back({0, std::move(row)});
  } else if (width > width_) {
    // New rows for those that cannot grow where they are, made before anything changes.
    std::vector<SharedRow> grown(bands_.size());
    for (std::size_t i = 0; i < bands_.size(); ++i) {
      const SharedRow& row = bands_[i].row;
      if (row.unique() && row.capacity() >= width) continue;
      grown[i] = SharedRow::filled(width, fill);
      std::copy_n(row.data(), width_, grown[i].data());
    }
    for (std::size_t i = 0; i < bands_.size(); ++i) {
      if (grown[i]) {
        bands_[i].row = std::move(grown[i]);
      } else {
        std::fill(bands_[i].row.data() + width_, bands_[i].row.data() + width, fill);
      }
    }
  }
  width_ = width;
  hint_ = 0;
  restamp();
}

void Raster::setHeight(int height, std::uint32_t fill) {
  if (height == height_) return;
  restamp();
  if (width_ == 0 || height == 0) {
    bands_.clear();
  } else if (height < height_) {
    while (!bands_.empty() && bands_.back().top >= height) bands_.pop_back();
  } else if (bands_.empty()) {
    bands_.push_back({0, SharedRow::filled(width_, fill)});
  } else {
    // The last band grows when its row is the fill already (a bar-drawn method sizes the box
    // twice, a few rows apart, over white).
    const std::uint32_t* last = std::as_const(bands_.back().row).data();
    if (!std::all_of(last, last + width_, [fill](std::uint32_t p) { return p == fill; })) {
      bands_.push_back({height_, SharedRow::filled(width_, fill)});
    }
  }
  height_ = height;
  hint_ = 0;
}

void Raster::fillBands(int left, int top, int right, int bottom, std::uint32_t pixel) {
  auto [first, last] = splitRange(top, bottom);
  last = mergeAlike(first, last);
  for (std::size_t i = first; i < last; ++i) {
    std::uint32_t* row = writable(i);
    std::fill(row + left, row + right, pixel);
  }
  hint_ = first;
}

void Raster::fillSpanBands(int top, int bottom, std::int64_t left, std::int64_t scale,
                           std::span<const ColumnSpan> spans, std::uint32_t pixel) {
  const std::int64_t from = std::max<std::int64_t>(left + spans.front().begin * scale, 0);
  const std::int64_t to = std::min<std::int64_t>(left + spans.back().end * scale, width_);
  if (from >= to) return;
  auto [first, last] = splitRange(top, bottom);
  last = mergeAlike(first, last);
  for (std::size_t i = first; i < last; ++i) fillRow(writable(i), left, scale, spans, pixel);
  hint_ = first;
}

void Raster::copyBands(const std::vector<Band>& bands, int sourceWidth, int sourceHeight,
                       const CopyArea& area) {
  // Clipped to the source, then to this raster.
  std::int64_t left = std::max<std::int64_t>(area.left, 0);
  std::int64_t top = std::max<std::int64_t>(area.top, 0);
  std::int64_t right = std::min<std::int64_t>(area.left + area.width, sourceWidth);
  std::int64_t bottom = std::min<std::int64_t>(area.top + area.height, sourceHeight);
  const std::int64_t dx = area.x - area.left;  // source column + dx = column here
  const std::int64_t dy = area.y - area.top;
  left = std::max<std::int64_t>(left, -dx);
  top = std::max<std::int64_t>(top, -dy);
  right = std::min<std::int64_t>(right, width_ - dx);
  bottom = std::min<std::int64_t>(bottom, height_ - dy);
  if (left >= right || top >= bottom) return;
  // Rows that are whole rows here and there are shared.
  const bool wholeRows = left == 0 && right == sourceWidth && dx == 0 && sourceWidth == width_;
  const auto bytes = static_cast<std::size_t>(right - left) * 4;
  // The last band written: its top here, its row before the copy, the source row it took.
  int lastTop = -1;
  const std::uint32_t* lastBefore = nullptr;
  const std::uint32_t* lastSource = nullptr;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const std::int64_t bandBottom = b + 1 < bands.size() ? bands[b + 1].top : sourceHeight;
    const std::int64_t from = std::max<std::int64_t>(bands[b].top, top);
    const std::int64_t to = std::min<std::int64_t>(bandBottom, bottom);
    if (from >= to) continue;
    const auto [first, last] = splitRange(static_cast<int>(from + dy), static_cast<int>(to + dy));
    if (wholeRows) {
      bands_[first].row = bands[b].row;
      restamp();
      bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                   bands_.begin() + static_cast<std::ptrdiff_t>(last));
      hint_ = first;
      continue;
    }
    for (std::size_t i = first; i < last; ++i) {
      // A band that held the row the band before it held, and takes the same source row, ends
      // as that band did: it shares its row, so that a raster of one band per row keeps as few
      // distinct rows as it had.
      const std::uint32_t* before = std::as_const(bands_[i].row).data();
      const std::uint32_t* pixels = bands[b].row.data();
      if (i > 0 && bands_[i - 1].top == lastTop && before == lastBefore && pixels == lastSource) {
        bands_[i].row = bands_[i - 1].row;
        restamp();
      } else {
        std::memcpy(writable(i) + left + dx, pixels + left, bytes);
        lastBefore = before;
        lastSource = pixels;
      }
      lastTop = bands_[i].top;
    }
  }
}

void Raster::copyIn(const PictureRows& source, std::int64_t x, std::int64_t y) {
  copyBands(source.bands(), source.width(), source.height(),
            {0, 0, source.width(), source.height(), x, y});
}

void Raster::copyIn(const Raster& source, const CopyArea& area) {
  copyBands(source.bands_, source.width_, source.height_, area);
}

std::shared_ptr<const PictureRows> Raster::rows() const {
  if (holds(taken_)) return taken_;
  auto rows = std::make_shared<const PictureRows>(width_, height_, bands_);
  restamp();  // the rows are shared from now on
  taken_ = rows;
  takenAt_ = stamp();
  return rows;
}

std::uint32_t Raster::pixel(std::int64_t x, std::int64_t y) const noexcept {
  assert(contains(x, y));
  return bands_[bandAt(static_cast<int>(y))].row.data()[x];
}

}  // namespace halvorin::picturebox
