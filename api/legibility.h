// Whether a drawn symbol can be read at all, judged from the drawing itself (the rows its bars
// cover, the width its modules came out at in device pixels) rather than from what was asked.
#pragma once

#include <optional>
#include <string>

#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"
#include "image/framing.h"

namespace halvorin::api {

// Why no scanner reads the symbol drawn on `drawn` (the picture box's picture, before framing),
// or nothing when it may be read. `barPixels` is the bar height the method was given, in
// picture-box pixels (linear codes); `rowPixels` the height of a PDF417 row as the surface
// printed it, in picture-box pixels; `ink` the drawing's inkBounds (image/framing.h).
std::optional<std::string> whyUnreadable(Symbology symbology, const picturebox::Picture& drawn,
                                         const std::optional<picturebox::SurfaceRect>& ink,
                                         double barPixels, double rowPixels, double dpi);

}  // namespace halvorin::api
