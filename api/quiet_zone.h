// The frame around a drawn symbol: its bars and exactly the symbology's quiet zone, measured
// from the bars; the white the drawing has beyond that is cut away, and a caption is kept whole.
#pragma once

#include <optional>

#include "halvorin/halvorin.h"
#include "image/framing.h"

namespace halvorin::api {

// The width of a module in the picture box's pixels: one for the linear codes; for PDF417 what
// the picture box paints in the barcode font "Code PDF417" at 20 points (a module is 120 of its
// 1600 units per em, rounded to whole pixels).
double moduleWidth(Symbology symbology, double dpi);

// The frame of the picture. QuietZone::none() is the ink's bounds exactly (the caption whole).
// The linear codes keep 2 modules of white above and below, which their standards do not ask
// for, so that nothing touches an edge.
//
// `drawnBars`: for a symbol the facade drew itself, the columns its quiet zone is measured from
// (left, and one past the right) and its standard quiet zones in modules.
struct DrawnBars {
  int left = 0;
  int right = 0;
  double quietLeft = 10;
  double quietRight = 10;
};
picturebox::SurfaceRect quietZoneFrame(const picturebox::Picture& picture,
                                       const std::optional<picturebox::SurfaceRect>& ink,
                                       Symbology symbology, const QuietZone& quietZone, double dpi,
                                       const DrawnBars* drawnBars = nullptr);

}  // namespace halvorin::api
