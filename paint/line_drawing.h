// One-pixel lines on a grid of pixels, in pixel coordinates that may be fractional, huge or
// negative. What a drawn pixel becomes is the target's affair: a raster paints it (as a block of
// device pixels), a vector drawing turns runs of them into rectangles.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

namespace halvorin::picturebox {

// Rounds to the nearest integer, halves to even (in the default rounding mode, as nearbyint
// does). Adding and taking away 1.5 * 2^52 leaves the integer part alone on the unit grid of
// doubles near 2^52, which rounds: no library call for the coordinates of every module.
inline double roundPixel(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  constexpr double kExact = 2251799813685248.0;  // 2^51: below it the shift is exact
  if (std::fabs(v) < kExact) return (v + kShift) - kShift;
  return std::nearbyint(v);  // integers already, or not finite
}

// The rows a line from (x, y1) to (x, y2) covers on a grid of width x height pixels, clipped:
// the same pixels drawLine paints for it. False when none is left. The coordinates are finite.
inline bool verticalRun(double x, double y1, double y2, std::int64_t width, std::int64_t height,
                        std::int64_t& column, std::int64_t& top, std::int64_t& bottom) {
  assert(std::isfinite(x) && std::isfinite(y1) && std::isfinite(y2));
  const double fixed = roundPixel(x);
  if (!(fixed >= 0 && fixed < static_cast<double>(width))) return false;
  double from = roundPixel(y1);
  double to = roundPixel(y2);
  if (from > to) std::swap(from, to);
  from = from > 0 ? from : 0.0;
  to = to < static_cast<double>(height - 1) ? to : static_cast<double>(height - 1);
  if (from > to) return false;
  column = static_cast<std::int64_t>(fixed);
  top = static_cast<std::int64_t>(from);
  bottom = static_cast<std::int64_t>(to) + 1;
  return true;
}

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
