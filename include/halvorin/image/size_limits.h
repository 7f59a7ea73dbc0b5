// The largest pictures a picture box makes, in device pixels: what the image model, the painters
// and the text renderer check against, and what a host may read to size its requests.
#pragma once

#include <cstdint>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

// The size caps of the pixel buffer: per side, and in all.
inline constexpr std::int64_t kMaxSide = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
// The largest em, in pixels, that text is rendered at (text of a larger em at a scale is drawn
// from its rendering at the surface's size, each pixel a block).
inline constexpr double kMaxEmPixels = 16384.0;
// The most device pixels per surface pixel, each way.
inline constexpr int kMaxScale = 32;

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
