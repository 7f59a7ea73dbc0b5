#include "halvorin/picturebox/framing.h"

#include <algorithm>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"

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
  const int h = picture.height();
  const auto& pixels = picture.pixels();
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
    int first = 0;
    while (first < w && row[first] == background) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == background) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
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
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), fill);
  // The device pixel of the picture at the frame's top left corner.
  const std::int64_t fromX = g.originX + frame.left * scale;
  const std::int64_t fromY = g.originY + frame.top * scale;
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -fromX);
  const std::int64_t lastColumn = std::min<std::int64_t>(width, picture.width() - fromX);
  for (std::int64_t y = std::max<std::int64_t>(0, -fromY);
       y < std::min<std::int64_t>(height, picture.height() - fromY); ++y) {
    if (firstColumn >= lastColumn) break;
    const std::uint32_t* source = picture.pixels().data() + (fromY + y) * picture.width() + fromX;
    std::copy(source + firstColumn, source + lastColumn,
              pixels.begin() + static_cast<std::ptrdiff_t>(y * width + firstColumn));
  }
  PictureGeometry geometry = g;
  geometry.originX = static_cast<int>(-frame.left * scale);
  geometry.originY = static_cast<int>(-frame.top * scale);
  return Picture(static_cast<int>(width), static_cast<int>(height), std::move(pixels), geometry,
                 picture.vectors());
}

}  // namespace halvorin::picturebox
