// Where the ink of a picture lies, and the picture cut or widened to a frame around it: what a
// host needs to give a symbol its quiet zone. Rectangles are in the surface's pixels, relative
// to its top left corner (Picture::geometry says where that lies among the device pixels).
#pragma once

#include <cstdint>
#include <optional>

#include "halvorin/image/picture.h"

namespace halvorin::picturebox {

// left <= x < right, top <= y < bottom.
struct SurfaceRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const noexcept { return right - left; }
  int height() const noexcept { return bottom - top; }
  bool operator==(const SurfaceRect&) const = default;
};

// The surface's own rectangle: (0, 0) to its size.
SurfaceRect surfaceRect(const Picture& picture);

// The picture's whole area (its surface and whatever overflow it kept).
SurfaceRect pictureRect(const Picture& picture);

// The smallest rectangle holding every pixel that is not `background` (a device pixel counts
// for the surface pixel it lies in), or nothing when there is none.
std::optional<SurfaceRect> inkBounds(const Picture& picture, std::uint32_t background = 0xFFFFFF);

// The picture's device pixels over `frame`, `fill` where the picture has none; the vectors (if
// any) go along unchanged, and the surface keeps its place, so geometry().origin moves. A frame
// of no area, or one above the picture box's size caps, raises 5.
Picture framedPicture(const Picture& picture, const SurfaceRect& frame,
                      std::uint32_t fill = 0xFFFFFF);
// The same with (for a `marginBelow` of 0 or more) no more than that many device rows of `fill`
// below its last row of anything else (a frame in the picture box's pixels rounds out to whole
// ones, bars made a height in device pixels end inside one): fewer rows, the geometry as the
// frame's.
Picture framedWithMarginBelow(const Picture& picture, const SurfaceRect& frame, int marginBelow,
                              std::uint32_t fill = 0xFFFFFF);

}  // namespace halvorin::picturebox
