// Paints a picture box's drawing as device pixels: each surface pixel is a scale x scale block,
// and text is rendered at scale times its size, so that it stays sharp (but for a barcode font
// painted from its modules, whose every pixel is a block too, so that its modules stay equal).
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "image/raster.h"
#include "paint/line_drawing.h"
#include "paint/painter.h"

namespace halvorin::picturebox {

class RasterPainter final : public Painter {
 public:
  // With `keepOverflow`, text drawn beyond the surface's edges is kept: the raster grows to
  // hold it; text it cannot hold whole (beyond the picture box's size caps, or with no memory
  // for it) raises 7 and paints nothing.
  RasterPainter(int scale, bool keepOverflow) : scale_(scale), keepOverflow_(keepOverflow) {}

  // Makes the painter what a new one made with these is, keeping the memory it has.
  void clear(int scale, bool keepOverflow) noexcept {
    scale_ = scale;
    keepOverflow_ = keepOverflow;
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
    originX_ = 0;
    originY_ = 0;
    raster_.clear();
    background_ = 0xFFFFFF;
    forgetRows();
    lastTop_ = 0;
    lastBottom_ = 0;
    moduleStamp_ = {};
  }

  void resize(int width, int height, std::uint32_t fill) override;
  void repaint(std::uint32_t background, const Picture* picture) override;
  // A vertical line (a module of a barcode, what nearly every call draws) is painted here, with
  // the rows of the last one remembered; others by drawLine.
  void line(double x1, double y1, double x2, double y2, std::uint32_t pixel) override {
    if (x1 == x2) {
      if (!(y1 == lastY1_ && y2 == lastY2_)) rememberRows(y1, y2);
      const double column = roundPixel(x1);
      if (lastTop_ < lastBottom_ && column >= 0 && column < static_cast<double>(surfaceWidth_)) {
        paintModule(originX_ + static_cast<std::int64_t>(column) * scale_, pixel);
      }
      return;
    }
    slantedLine(x1, y1, x2, y2, pixel);
  }

  // The next module of a barcode: a vertical line at a whole column x over the rows of the last
  // vertical line (whose ends the caller knows to be the same). Written straight into the rows
  // of its bands while they stay ours.
  void module(std::int64_t x, std::uint32_t pixel) {
    assert(hasLastRows());
    if (lastTop_ >= lastBottom_ || x < 0 || x >= surfaceWidth_) return;
    paintModule(originX_ + x * scale_, pixel);
  }
  // module() when it is stores into the rows of its bands: false when it is not (and nothing
  // was painted), for module() to do.
  bool quickModule(std::int64_t x, std::uint32_t pixel) noexcept {
    assert(hasLastRows());
    if (!(lastTop_ < lastBottom_ && x >= 0 && x < surfaceWidth_)) return false;
    return storeModule(originX_ + x * scale_, pixel);
  }
  // Where module() stores now: the row of the last vertical line's band at the surface's column
  // 0, valid until anything else paints or the rows are shared; null when it would not store.
  // (A bar over several bands has no such row: each of its modules goes through module().)
  std::uint32_t* moduleColumnZero() const noexcept {
    if (!(moduleRow_ && moduleStamp_ == raster_.stamp() && lastTop_ < lastBottom_)) return nullptr;
    return moduleRow_ + originX_;
  }
  // For a vertical line from y1 to y2 (finite) that covers the same device rows as the last
  // one: takes its ends as the last ends, so that module() goes on storing into the same row,
  // and returns true. False, with nothing changed, for a line over other rows.
  bool sameRowsAs(double y1, double y2) noexcept {
    assert(std::isfinite(y1) && std::isfinite(y2));
    std::int64_t column = 0, top = 0, bottom = 0, deviceTop = 0, deviceBottom = 0;
    if (verticalRun(0, y1, y2, 1, surfaceHeight_, column, top, bottom)) {
      deviceTop = originY_ + top * scale_;
      deviceBottom = originY_ + bottom * scale_;
    }
    if (deviceTop != lastTop_ || deviceBottom != lastBottom_) return false;
    lastY1_ = y1;
    lastY2_ = y2;
    return true;
  }
  int surfaceWidth() const noexcept { return surfaceWidth_; }
  int scale() const noexcept { return scale_; }
  // Whether module() may be used: a vertical line has been drawn and its rows kept.
  bool hasLastRows() const noexcept { return lastY1_ == lastY1_; }
  void text(const TextRun& run) override;

  // The drawing as it is now, with the vectors given (if any) beside the pixels.
  std::shared_ptr<Picture> picture(std::shared_ptr<const VectorDrawing> vectors) const;
  // The same for a drawing with no vectors, given as `earlier` when that picture (taken from
  // this painter, or set from such a one) is the drawing as it is now: pictures are immutable.
  std::shared_ptr<Picture> picture(const std::shared_ptr<Picture>& earlier) const;

 private:
  // Where the raster lies and how large the surface is, as a picture of it states them.
  PictureGeometry geometry() const noexcept;
  // The module at device column `left` over the last vertical line's rows: stored into the rows
  // kept for them, or, the first time, filled and those rows kept.
  void paintModule(std::int64_t left, std::uint32_t pixel) {
    if (storeModule(left, pixel)) return;
    raster_.fillRect(left, lastTop_, left + scale_, lastBottom_, pixel);
    moduleRow_ = raster_.exclusiveRow(lastTop_, lastBottom_);
    moduleRows_.clear();
    // A bar over rows where text was printed covers several bands: each keeps its row.
    if (!moduleRow_) raster_.exclusiveRows(lastTop_, lastBottom_, moduleRows_);
    moduleStamp_ = raster_.stamp();
  }
  // The module's stores into the kept rows, while the raster keeps the stamp; false when there
  // are none to store into.
  bool storeModule(std::int64_t left, std::uint32_t pixel) noexcept {
    if (!(moduleStamp_ == raster_.stamp())) return false;
    if (moduleRow_) {
      for (std::int64_t c = left; c < left + scale_; ++c) moduleRow_[c] = pixel;
      return true;
    }
    if (moduleRows_.empty()) return false;
    for (std::uint32_t* row : moduleRows_) {
      for (std::int64_t c = left; c < left + scale_; ++c) row[c] = pixel;
    }
    return true;
  }
  // The device rows of a vertical line from y1 to y2 (none: top >= bottom), kept for the next.
  void rememberRows(double y1, double y2);
  void slantedLine(double x1, double y1, double x2, double y2, std::uint32_t pixel);
  void forgetRows() noexcept {
    lastY1_ = lastY2_ = std::numeric_limits<double>::quiet_NaN();
    moduleRow_ = nullptr;
    moduleRows_.clear();
  }
  // Grows the raster so that it holds the device pixels left <= x < right, top <= y < bottom.
  void growToHold(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

  int scale_;
  bool keepOverflow_;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  std::int64_t originX_ = 0;  // the device pixel of the surface's (0, 0)
  std::int64_t originY_ = 0;
  Raster raster_;
  std::uint32_t background_ = 0xFFFFFF;
  // The last vertical line's ends and the device rows they cover (NaN: none remembered).
  double lastY1_ = std::numeric_limits<double>::quiet_NaN();
  double lastY2_ = std::numeric_limits<double>::quiet_NaN();
  std::int64_t lastTop_ = 0;
  std::int64_t lastBottom_ = 0;
  // The row of the band of those rows, ours while the raster keeps the stamp; or, when they
  // lie in several bands, the row of each.
  std::uint32_t* moduleRow_ = nullptr;
  std::vector<std::uint32_t*> moduleRows_;
  Raster::Stamp moduleStamp_;
};

}  // namespace halvorin::picturebox
