#include "paint/raster_painter.h"

#include <algorithm>
#include <new>

#include "halvorin/image/size_limits.h"
#include "halvorin/runtime/error.h"
#include "paint/line_drawing.h"
#include "text/font_engine.h"

namespace halvorin::picturebox {
namespace {

// Beyond this distance from the origin (in surface pixels) a glyph cannot reach a raster, whose
// sides are capped at kMaxSide device pixels; skipping it keeps the device arithmetic in range.
constexpr std::int64_t kFarGlyph = std::int64_t{1} << 40;

// Lines are clipped to the surface, then every surface pixel becomes a block of device pixels.
class BlockTarget : public LineTarget {
 public:
  BlockTarget(Raster& raster, int width, int height, std::int64_t originX, std::int64_t originY,
              int scale, std::uint32_t pixel)
      : raster_(raster),
        width_(width),
        height_(height),
        originX_(originX),
        originY_(originY),
        scale_(scale),
        pixel_(pixel) {}

  std::int64_t width() const override { return width_; }
  std::int64_t height() const override { return height_; }
  void span(bool vertical, std::int64_t fixed, std::int64_t from, std::int64_t to) override {
    if (vertical) {
      block(fixed, from, fixed + 1, to + 1);
    } else {
      block(from, fixed, to + 1, fixed + 1);
    }
  }
  void point(std::int64_t x, std::int64_t y) override { block(x, y, x + 1, y + 1); }

 private:
  void block(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    raster_.fillRect(originX_ + left * scale_, originY_ + top * scale_, originX_ + right * scale_,
                     originY_ + bottom * scale_, pixel_);
  }

  Raster& raster_;
  int width_;
  int height_;
  std::int64_t originX_;
  std::int64_t originY_;
  std::int64_t scale_;
  std::uint32_t pixel_;
};

// Paints a glyph with each of its pixels a `block` x `block` square: each run of identical rows
// is one write of its spans.
void paintGlyph(Raster& raster, const Glyph& glyph, std::int64_t left, std::int64_t top, int block,
                std::uint32_t pixel) {
  const std::int64_t b = block;
  for (const Glyph::RowRun& run : glyph.runs) {
    const std::span<const ColumnSpan> spans(glyph.spans.data() + run.firstSpan,
                                            static_cast<std::size_t>(run.spanCount));
    raster.fillSpans(top + run.row * b, top + (run.row + run.count) * b, left, b, spans, pixel);
  }
}

}  // namespace

void RasterPainter::resize(int width, int height, std::uint32_t fill) {
  // A new height or a new width on a raster that is just the surface: cropped or grown in
  // place. (A host often sizes a box one side at a time, and a side more than once.)
  const bool justTheSurface = originX_ == 0 && originY_ == 0 &&
                              raster_.width() == surfaceWidth_ * scale_ &&
                              raster_.height() == surfaceHeight_ * scale_;
  if (justTheSurface && (width == surfaceWidth_ || height == surfaceHeight_)) {
    if (width == surfaceWidth_) {
      raster_.setHeight(height * scale_, fill);
    } else {
      raster_.setWidth(width * scale_, fill);
    }
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    forgetRows();
    return;
  }
  Raster resized(width * scale_, height * scale_, fill);  // may throw: nothing has changed yet
  // The surface's drawing stays at the top left; what lay beyond its edges goes. Rows that keep
  // their width are shared, not copied.
  const int keepWidth = std::min(width, surfaceWidth_) * scale_;
  const int keepHeight = std::min(height, surfaceHeight_) * scale_;
  resized.copyIn(raster_, {originX_, originY_, keepWidth, keepHeight, 0, 0});
  raster_ = std::move(resized);
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  originX_ = 0;
  originY_ = 0;
  forgetRows();
}

void RasterPainter::repaint(std::uint32_t background, const Picture* picture) {
  background_ = background;
  // A picture of the raster as it still is covers all of it: repainting changes nothing. (The
  // bar-drawn methods end so: Picture = Image.)
  if (picture && raster_.holds(picture->sharedRows()) && picture->geometry().originX == originX_ &&
      picture->geometry().originY == originY_) {
    return;
  }
  raster_.fill(background);
  if (!picture) return;
  // A picture of this raster as it is (the bar-drawn methods end with Picture = Image) lays its
  // rows back without copying them.
  raster_.copyIn(picture->rows(), originX_ - picture->geometry().originX,
                 originY_ - picture->geometry().originY);
}

void RasterPainter::rememberRows(double y1, double y2) {
  lastY1_ = y1;
  lastY2_ = y2;
  std::int64_t column = 0, top = 0, bottom = 0, deviceTop = 0, deviceBottom = 0;
  if (verticalRun(0, y1, y2, 1, surfaceHeight_, column, top, bottom)) {
    deviceTop = originY_ + top * scale_;
    deviceBottom = originY_ + bottom * scale_;
  }
  // Other ends may cover the same device rows (a longer bar cut by the bottom edge as the
  // shorter ones before it): the row of their band is kept then.
  if (deviceTop != lastTop_ || deviceBottom != lastBottom_) {
    moduleRow_ = nullptr;
    moduleRows_.clear();
  }
  lastTop_ = deviceTop;
  lastBottom_ = deviceBottom;
}

void RasterPainter::slantedLine(double x1, double y1, double x2, double y2, std::uint32_t pixel) {
  BlockTarget target(raster_, surfaceWidth_, surfaceHeight_, originX_, originY_, scale_, pixel);
  drawLine(target, x1, y1, x2, y2);
}

void RasterPainter::text(const TextRun& run) {
  if (run.baseline < -kFarGlyph || run.baseline > kFarGlyph) return;
  const std::int64_t scale = scale_;
  constexpr std::int64_t kMaxEm64 = static_cast<std::int64_t>(kMaxEmPixels * 64.0);
  // Rendered for the device (at its size, or a barcode font on its size's grid), or, past the
  // cap on rendered ems, at the surface's size with each pixel a block.
  const bool sharp = run.emX64 * scale <= kMaxEm64 && run.emY64 * scale <= kMaxEm64;
  const int block = sharp ? 1 : scale_;
  SizedFont& font =
      sharp ? FontEngine::thisThread().deviceFont(run.face, run.emX64, run.emY64, scale_)
            : FontEngine::thisThread().font(run.face, run.emX64, run.emY64);
  const auto near = [](const GlyphPlacement& g) {
    return g.penX >= -kFarGlyph && g.penX <= kFarGlyph;
  };
  const std::int64_t baseline = originY_ + run.baseline * scale;

  if (keepOverflow_) {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const GlyphPlacement& g : run.glyphs) {
      if (!near(g)) continue;
      const Glyph& glyph = font.glyph(g.character);
      if (glyph.width == 0 || glyph.rows == 0) continue;
      const std::int64_t x = originX_ + g.penX * scale + std::int64_t{glyph.left} * block;
      const std::int64_t y = baseline - std::int64_t{glyph.top} * block;
      const std::int64_t r = x + std::int64_t{glyph.width} * block;
      const std::int64_t b = y + std::int64_t{glyph.rows} * block;
      left = any ? std::min(left, x) : x;
      top = any ? std::min(top, y) : y;
      right = any ? std::max(right, r) : r;
      bottom = any ? std::max(bottom, b) : b;
      any = true;
    }
    if (any) growToHold(left, top, right, bottom);
  }
  const std::int64_t originX = originX_;
  const std::int64_t deviceBaseline = originY_ + run.baseline * scale;
  // Glyphs of one run of rows each, the same rows as the glyph before (every glyph of a line
  // of a barcode font), are written straight into the row of their band.
  // (Only fillSpans and paintGlyph change the raster's bands in this loop: the row is taken
  // afresh after either.)
  std::uint32_t* row = nullptr;
  std::int64_t rowTop = 0, rowBottom = 0;
  const std::int64_t rasterWidth = raster_.width();
  const std::uint32_t pixel = run.pixel;
  // (The table is made with the first Latin glyph rendered and never moves after: null until
  // then, when this run paints every glyph the general way.)
  const SizedFont::FlatGlyph* flat = block == 1 ? font.flatLatin() : nullptr;
  for (const GlyphPlacement& g : run.glyphs) {
    if (!near(g)) continue;
    if (flat && g.character < SizedFont::kLatinCharacters && flat[g.character].spans) {
      // A glyph of one run of rows, known already, in the row of the glyph before and inside
      // the raster: its spans as they are, with nothing to clip.
      const SizedFont::FlatGlyph& f = flat[g.character];
      const std::int64_t left = originX + g.penX * scale + f.left;
      if (row && deviceBaseline + f.rowFrom == rowTop && deviceBaseline + f.rowTo == rowBottom &&
          left >= 0 && left + f.width <= rasterWidth) {
        std::uint32_t* at = row + left;
        for (int i = 0; i < f.spanCount; ++i) {
          std::fill(at + f.spans[i].begin, at + f.spans[i].end, pixel);
        }
        continue;
      }
    }
    const Glyph& glyph = font.glyph(g.character);
    const std::int64_t left = originX + g.penX * scale + std::int64_t{glyph.left} * block;
    const std::int64_t top = deviceBaseline - std::int64_t{glyph.top} * block;
    if (glyph.runs.size() != 1) {
      paintGlyph(raster_, glyph, left, top, block, pixel);
      row = nullptr;
      continue;
    }
    const Glyph::RowRun& r = glyph.runs.front();
    const std::span<const ColumnSpan> spans(glyph.spans.data() + r.firstSpan,
                                            static_cast<std::size_t>(r.spanCount));
    const std::int64_t from = top + std::int64_t{r.row} * block;
    const std::int64_t to = top + std::int64_t{r.row + r.count} * block;
    if (row && from == rowTop && to == rowBottom) {
      if (block == 1 && left >= 0 && left + glyph.width <= rasterWidth) {
        // Inside the raster: the spans as they are, with nothing to clip.
        std::uint32_t* at = row + left;
        for (const ColumnSpan& c : spans) std::fill(at + c.begin, at + c.end, pixel);
      } else {
        raster_.fillRow(row, left, block, spans, pixel);
      }
      continue;
    }
    raster_.fillSpans(from, to, left, block, spans, pixel);
    row = raster_.exclusiveRow(from, to);
    rowTop = from;
    rowBottom = to;
  }
}

void RasterPainter::growToHold(std::int64_t left, std::int64_t top, std::int64_t right,
                               std::int64_t bottom) {
  left = std::min<std::int64_t>(left, 0);
  top = std::min<std::int64_t>(top, 0);
  right = std::max<std::int64_t>(right, raster_.width());
  bottom = std::max<std::int64_t>(bottom, raster_.height());
  const std::int64_t width = right - left;
  const std::int64_t height = bottom - top;
  if (width == raster_.width() && height == raster_.height()) return;
  // Text that cannot be kept whole is not painted at all: the raster stays as it was and the
  // print fails, rather than keeping what fits and cutting the rest without a word.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
    runtime::raise(runtime::RuntimeError::OutOfMemory);
  }
  Raster grown(static_cast<int>(width), static_cast<int>(height), background_);  // or bad_alloc
  grown.copyIn(raster_, -left, -top);
  raster_ = std::move(grown);
  originX_ -= left;
  originY_ -= top;
  forgetRows();
}

PictureGeometry RasterPainter::geometry() const noexcept {
  return {scale_, static_cast<int>(originX_), static_cast<int>(originY_), surfaceWidth_,
          surfaceHeight_};
}

std::shared_ptr<Picture> RasterPainter::picture(
    std::shared_ptr<const VectorDrawing> vectors) const {
  return std::make_shared<Picture>(raster_.rows(), geometry(), std::move(vectors));
}

std::shared_ptr<Picture> RasterPainter::picture(const std::shared_ptr<Picture>& earlier) const {
  const PictureGeometry geometry = this->geometry();
  std::shared_ptr<const PictureRows> rows = raster_.rows();
  if (earlier && !earlier->vectors() && earlier->sharedRows() == rows) {
    const PictureGeometry& g = earlier->geometry();
    if (g.scale == geometry.scale && g.originX == geometry.originX &&
        g.originY == geometry.originY && g.surfaceWidth == geometry.surfaceWidth &&
        g.surfaceHeight == geometry.surfaceHeight) {
      return earlier;
    }
  }
  return std::make_shared<Picture>(std::move(rows), geometry);
}

}  // namespace halvorin::picturebox
