#include "paint/vector_painter.h"

#include <algorithm>
#include <cmath>

#include "paint/line_drawing.h"
#include "text/font_engine.h"

namespace halvorin::picturebox {
namespace {

class RectangleTarget : public LineTarget {
 public:
  RectangleTarget(VectorPainter& painter, int width, int height, std::uint32_t pixel)
      : painter_(painter), width_(width), height_(height), pixel_(pixel) {}

  std::int64_t width() const override { return width_; }
  std::int64_t height() const override { return height_; }
  void span(bool vertical, std::int64_t fixed, std::int64_t from, std::int64_t to) override {
    if (vertical) {
      painter_.addRectangle(fixed, from, fixed + 1, to + 1, pixel_);
    } else {
      painter_.addRectangle(from, fixed, to + 1, fixed + 1, pixel_);
    }
  }
  void point(std::int64_t x, std::int64_t y) override {
    painter_.addRectangle(x, y, x + 1, y + 1, pixel_);
  }

 private:
  VectorPainter& painter_;
  int width_;
  int height_;
  std::uint32_t pixel_;
};

bool isRectangle(const VectorElement& e) { return e.kind == VectorElement::Kind::Rectangle; }

}  // namespace

void VectorPainter::resize(int width, int height, std::uint32_t fill) {
  std::vector<Span> painted(static_cast<std::size_t>(width));
  std::copy_n(painted_.begin(), std::min<std::size_t>(painted_.size(), painted.size()),
              painted.begin());
  // The drawing is cropped to a smaller surface; rectangles are cut to it. (Text beyond the
  // edges is kept, as a raster that keeps overflowing text keeps it.)
  std::vector<VectorElement> kept;
  for (VectorElement e : drawing_.elements) {
    if (isRectangle(e)) {
      const double right = std::min(e.x + e.width, static_cast<double>(width));
      const double bottom = std::min(e.y + e.height, static_cast<double>(height));
      if (right <= e.x || bottom <= e.y) continue;
      e.width = right - e.x;
      e.height = bottom - e.y;
    }
    kept.push_back(std::move(e));
  }
  drawing_.elements = std::move(kept);
  painted_ = std::move(painted);
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  // New area shows the background, which is what `fill` is (the box's BackColor).
  static_cast<void>(fill);
}

void VectorPainter::repaint(std::uint32_t background, const Picture* picture) {
  drawing_.background = background;
  drawing_.elements.clear();
  std::fill(painted_.begin(), painted_.end(), Span{});
  if (!picture) return;
  const PictureGeometry& g = picture->geometry();
  if (const auto& vectors = picture->vectors()) {
    // A picture of a drawing with another background: that background first, over the
    // picture's area.
    if (vectors->background != background) {
      addRectangle(0, 0, g.surfaceWidth, g.surfaceHeight, vectors->background);
    }
    for (const VectorElement& e : vectors->elements) drawing_.elements.push_back(e);
  } else {
    VectorElement image;
    image.kind = VectorElement::Kind::Image;
    image.x = -static_cast<double>(g.originX) / g.scale;
    image.y = -static_cast<double>(g.originY) / g.scale;
    image.width = static_cast<double>(picture->width()) / g.scale;
    image.height = static_cast<double>(picture->height()) / g.scale;
    image.picture = std::make_shared<Picture>(*picture);
    drawing_.elements.push_back(std::move(image));
  }
  markPainted(0, 0, surfaceWidth_, surfaceHeight_);
}

void VectorPainter::line(double x1, double y1, double x2, double y2, std::uint32_t pixel) {
  if (x1 == x2) {  // a module of a barcode: the rectangle of its column, as drawLine finds it
    std::int64_t column = 0, top = 0, bottom = 0;
    if (verticalRun(x1, y1, y2, surfaceWidth_, surfaceHeight_, column, top, bottom)) {
      addRectangle(column, top, column + 1, bottom, pixel);
    }
    return;
  }
  RectangleTarget target(*this, surfaceWidth_, surfaceHeight_, pixel);
  drawLine(target, x1, y1, x2, y2);
}

void VectorPainter::addRectangle(std::int64_t left, std::int64_t top, std::int64_t right,
                                 std::int64_t bottom, std::uint32_t pixel) {
  if (pixel == drawing_.background && untouched(left, top, right, bottom)) return;
  const auto x = static_cast<double>(left);
  const auto y = static_cast<double>(top);
  const auto width = static_cast<double>(right - left);
  const auto height = static_cast<double>(bottom - top);
  if (pixel != drawing_.background) markPainted(x, y, x + width, y + height);
  if (!drawing_.elements.empty()) {
    VectorElement& last = drawing_.elements.back();
    if (isRectangle(last) && last.pixel == pixel) {
      // The next module of the same bar, or the next pixels of the same column.
      if (last.y == y && last.height == height && last.x + last.width == x) {
        last.width += width;
        return;
      }
      if (last.x == x && last.width == width && last.y + last.height == y) {
        last.height += height;
        return;
      }
    }
  }
  VectorElement e;
  e.kind = VectorElement::Kind::Rectangle;
  e.x = x;
  e.y = y;
  e.width = width;
  e.height = height;
  e.pixel = pixel;
  drawing_.elements.push_back(std::move(e));
}

void VectorPainter::moduleText(const TextRun& run, SizedFont& font) {
  for (const GlyphPlacement& g : run.glyphs) {
    const Glyph& glyph = font.glyph(g.character);
    const std::int64_t left = g.penX + glyph.left;
    const std::int64_t top = run.baseline - glyph.top;
    for (const Glyph::RowRun& r : glyph.runs) {
      for (int i = r.firstSpan; i < r.firstSpan + r.spanCount; ++i) {
        const ColumnSpan& bar = glyph.spans[static_cast<std::size_t>(i)];
        addRectangle(left + bar.begin, top + r.row, left + bar.end, top + r.row + r.count,
                     run.pixel);
      }
    }
  }
}

void VectorPainter::text(const TextRun& run) {
  if (SizedFont& font = FontEngine::thisThread().font(run.face, run.emX64, run.emY64);
      font.paintsModules()) {
    moduleText(run, font);
    return;
  }
  const double emX = static_cast<double>(run.emX64) / 64.0;
  const double emY = static_cast<double>(run.emY64) / 64.0;
  for (const GlyphPlacement& g : run.glyphs) {
    int unitsPerEm = 0;
    std::shared_ptr<const GlyphShape> shape = shapeOf(run.face, g.character, unitsPerEm);
    if (shape->outline.empty() || unitsPerEm <= 0) continue;
    VectorElement e;
    e.kind = VectorElement::Kind::Glyph;
    e.x = static_cast<double>(g.penX);
    e.y = static_cast<double>(run.baseline);
    e.width = emX / unitsPerEm;
    e.height = emY / unitsPerEm;
    e.pixel = run.pixel;
    markPainted(e.x + shape->minX * e.width, e.y - shape->maxY * e.height,
                e.x + shape->maxX * e.width, e.y - shape->minY * e.height);
    e.shape = std::move(shape);
    drawing_.elements.push_back(std::move(e));
  }
}

void VectorPainter::markPainted(double left, double top, double right, double bottom) {
  const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor(left)));
  const auto last =
      static_cast<std::int64_t>(std::min(static_cast<double>(painted_.size()), std::ceil(right)));
  for (std::int64_t x = first; x < last; ++x) {
    Span& span = painted_[static_cast<std::size_t>(x)];
    if (span.top == span.bottom) {
      span = {top, bottom};
    } else {
      span = {std::min(span.top, top), std::max(span.bottom, bottom)};
    }
  }
}

bool VectorPainter::untouched(std::int64_t left, std::int64_t top, std::int64_t right,
                              std::int64_t bottom) const {
  for (std::int64_t x = std::max<std::int64_t>(left, 0);
       x < std::min<std::int64_t>(right, static_cast<std::int64_t>(painted_.size())); ++x) {
    const Span& span = painted_[static_cast<std::size_t>(x)];
    if (span.top != span.bottom && span.top < static_cast<double>(bottom) &&
        static_cast<double>(top) < span.bottom) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<const GlyphShape> VectorPainter::shapeOf(const FontFace& face, char32_t character,
                                                         int& unitsPerEm) {
  const auto key = std::make_tuple(face.path, face.index, character);
  auto it = shapes_.find(key);
  if (it == shapes_.end()) {
    GlyphOutline outline = FontEngine::thisThread().outline(face, character);
    it = shapes_
             .emplace(key, CachedShape{std::make_shared<const GlyphShape>(std::move(outline.shape)),
                                       outline.unitsPerEm})
             .first;
  }
  unitsPerEm = it->second.unitsPerEm;
  return it->second.shape;
}

}  // namespace halvorin::picturebox
