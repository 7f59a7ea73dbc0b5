// One-pixel lines on a grid of pixels, in pixel coordinates that may be fractional, huge or
// negative. What a drawn pixel becomes is the target's affair: a raster paints it (as a block of
// device pixels), a vector drawing turns runs of them into rectangles.
#pragma once

#include <cstdint>

namespace halvorin::picturebox {

// A grid of width x height pixels that a line is drawn on; drawLine only passes pixels inside it.
class LineTarget {
 public:
  virtual ~LineTarget() = default;
  virtual std::int64_t width() const = 0;
  virtual std::int64_t height() const = 0;
  // The pixels from `from` to `to` (inclusive, from <= to) along one axis: a column at x = `fixed`
  // when `vertical`, else a row at y = `fixed`.
  virtual void span(bool vertical, std::int64_t fixed, std::int64_t from, std::int64_t to) = 0;
  virtual void point(std::int64_t x, std::int64_t y) = 0;
};

// Draws the line from (x1, y1) to (x2, y2), both end points included. Each end is rounded to
// the nearest pixel, halves to even; the pixels between are those nearest the ideal line
// between the two end pixels (at an exact tie, the one further down or right), the same for
// either direction. Everything outside the target is clipped. A non-finite coordinate raises 6.
void drawLine(LineTarget& target, double x1, double y1, double x2, double y2);

}  // namespace halvorin::picturebox
