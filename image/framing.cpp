#include "image/framing.h"

#include <algorithm>

#include "halvorin/image/size_limits.h"
#include "halvorin/runtime/error.h"
#include "image/pixel_rows.h"
#include "image/raster.h"

namespace halvorin::picturebox {
namespace {

// Rounds a division towards minus infinity, for device pixels left of the origin.
std::int64_t floorDivide(std::int64_t n, std::int64_t d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace

SurfaceRect surfaceRect(const Picture& picture) {
  return {0, 0, picture.geometry().surfaceWidth, picture.geometry().surfaceHeight};
}

SurfaceRect pictureRect(const Picture& picture) {
  const PictureGeometry& g = picture.geometry();
  return {static_cast<int>(floorDivide(-g.originX, g.scale)),
          static_cast<int>(floorDivide(-g.originY, g.scale)),
          static_cast<int>(floorDivide(picture.width() - g.originX + g.scale - 1, g.scale)),
          static_cast<int>(floorDivide(picture.height() - g.originY + g.scale - 1, g.scale))};
}

std::optional<SurfaceRect> inkBounds(const Picture& picture, std::uint32_t background) {
  const int w = picture.width();
  const PictureRows& rows = picture.rows();
  int left = w, right = -1, top = picture.height(), bottom = -1;
  // Each band's row is looked at once.
  for (std::size_t i = 0; i < rows.bands().size(); ++i) {
    const std::uint32_t* row = rows.bands()[i].row.data();
    int first = 0;
    while (first < w && row[first] == background) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == background) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, rows.bands()[i].top);
    bottom = rows.bottomOf(i) - 1;
  }
  if (right < 0) return std::nullopt;
  const PictureGeometry& g = picture.geometry();
  return SurfaceRect{static_cast<int>(floorDivide(left - g.originX, g.scale)),
                     static_cast<int>(floorDivide(top - g.originY, g.scale)),
                     static_cast<int>(floorDivide(right - g.originX, g.scale)) + 1,
                     static_cast<int>(floorDivide(bottom - g.originY, g.scale)) + 1};
}

Picture framedPicture(const Picture& picture, const SurfaceRect& frame, std::uint32_t fill) {
  const PictureGeometry& g = picture.geometry();
  const std::int64_t scale = g.scale;
  const std::int64_t width = std::int64_t{frame.width()} * scale;
  const std::int64_t height = std::int64_t{frame.height()} * scale;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  // The device pixel of the picture at the frame's top left corner.
  const std::int64_t fromX = g.originX + frame.left * scale;
  const std::int64_t fromY = g.originY + frame.top * scale;
  Raster framed(static_cast<int>(width), static_cast<int>(height), fill);
  framed.copyIn(picture.rows(), -fromX, -fromY);
  PictureGeometry geometry = g;
  geometry.originX = static_cast<int>(-frame.left * scale);
  geometry.originY = static_cast<int>(-frame.top * scale);
  return Picture(framed.rows(), geometry, picture.vectors());
}

}  // namespace halvorin::picturebox
