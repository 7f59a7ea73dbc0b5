// The frame around a drawn symbol: the surface and any ink beyond it, widened on each side that
// has less white than the symbology's quiet zone.
#pragma once

#include "halvorin/halvorin.h"
#include "image/framing.h"

namespace halvorin::api {

// The width of a module in the picture box's pixels: one for the linear codes; for PDF417 what
// the picture box paints in the barcode font "Code PDF417" at 20 points (a module is 120 of its
// 1600 units per em, rounded to whole pixels).
double moduleWidth(Symbology symbology, double dpi);

// The frame of the picture: the surface exactly for QuietZone::none().
picturebox::SurfaceRect quietZoneFrame(const picturebox::Picture& picture, Symbology symbology,
                                       const QuietZone& quietZone, double dpi);

}  // namespace halvorin::api
