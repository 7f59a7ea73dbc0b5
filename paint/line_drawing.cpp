#include "paint/line_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {
namespace {

// Within this distance of the origin (in pixels) a line is stepped in exact integers: the
// products of the stepping stay below 2^62. Beyond it a slanted line is first clipped to this
// box in floating point; the raster (at most 65535 pixels a side) lies far inside it.
constexpr double kExactRange = 536870912.0;  // 2^29

struct Point {
  double x;
  double y;
};

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {  // d > 0
  std::int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

// A line along one axis: the span [from, to] of the major coordinate, clipped to [0, limit).
void drawSpan(LineTarget& target, double fixed, double from, double to, bool vertical) {
  const auto limit = static_cast<double>(vertical ? target.height() : target.width());
  const auto fixedLimit = static_cast<double>(vertical ? target.width() : target.height());
  if (fixed < 0 || fixed >= fixedLimit) return;
  if (from > to) std::swap(from, to);
  from = std::max(from, 0.0);
  to = std::min(to, limit - 1);
  if (from > to) return;  // also keeps the casts below in range
  target.span(vertical, static_cast<std::int64_t>(fixed), static_cast<std::int64_t>(from),
              static_cast<std::int64_t>(to));
}

// Liang-Barsky clipping of a segment to the square of half-side kExactRange. Works on halved
// coordinates so that differences of huge values stay finite. False when nothing is left.
bool clipToExactRange(Point& a, Point& b) {
  const Point ha{a.x / 2, a.y / 2};
  const Point hb{b.x / 2, b.y / 2};
  const double lo = -kExactRange / 2;
  const double hi = kExactRange / 2;
  const double dx = hb.x - ha.x;
  const double dy = hb.y - ha.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ha.x - lo, hi - ha.x, ha.y - lo, hi - ha.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  const auto at = [&](double t) {
    return Point{std::clamp((ha.x + t * dx) * 2, -kExactRange, kExactRange),
                 std::clamp((ha.y + t * dy) * 2, -kExactRange, kExactRange)};
  };
  const Point clippedA = at(t0);
  const Point clippedB = at(t1);
  a = clippedA;
  b = clippedB;
  return true;
}

// Steps along the major axis over the visible part only, so the cost is bounded by the raster.
void drawExact(LineTarget& target, std::int64_t x1, std::int64_t y1, std::int64_t x2,
               std::int64_t y2) {
  const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  const std::int64_t majorLimit = steep ? target.height() : target.width();
  const std::int64_t from = std::max<std::int64_t>(x1, 0);
  const std::int64_t to = std::min<std::int64_t>(x2, majorLimit - 1);
  for (std::int64_t x = from; x <= to; ++x) {
    // The nearest minor coordinate: floor(y1 + (x - x1) * dy / dx + 1/2).
    const std::int64_t y = dx == 0 ? y1 : y1 + floorDiv(2 * (x - x1) * dy + dx, 2 * dx);
    const std::int64_t px = steep ? y : x;
    const std::int64_t py = steep ? x : y;
    if (px >= 0 && py >= 0 && px < target.width() && py < target.height()) target.point(px, py);
  }
}

}  // namespace

void drawLine(LineTarget& target, double x1, double y1, double x2, double y2) {
  if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) {
    runtime::raise(runtime::RuntimeError::Overflow);
  }
  Point a{roundPixel(x1), roundPixel(y1)};
  Point b{roundPixel(x2), roundPixel(y2)};
  // Lines along an axis are exact at any distance, and they are what barcodes are made of.
  if (a.x == b.x) {
    std::int64_t column = 0, top = 0, bottom = 0;
    if (verticalRun(a.x, a.y, b.y, target.width(), target.height(), column, top, bottom)) {
      target.span(true, column, top, bottom - 1);
    }
    return;
  }
  if (a.y == b.y) return drawSpan(target, a.y, a.x, b.x, false);
  const auto inRange = [](const Point& p) {
    return std::fabs(p.x) <= kExactRange && std::fabs(p.y) <= kExactRange;
  };
  if (!inRange(a) || !inRange(b)) {
    if (!clipToExactRange(a, b)) return;
    a = {roundPixel(a.x), roundPixel(a.y)};
    b = {roundPixel(b.x), roundPixel(b.y)};
  }
  drawExact(target, static_cast<std::int64_t>(a.x), static_cast<std::int64_t>(a.y),
            static_cast<std::int64_t>(b.x), static_cast<std::int64_t>(b.y));
}

}  // namespace halvorin::picturebox
