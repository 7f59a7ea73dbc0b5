// PDF and EPS output of a picture that holds vectors (a picture box that records vectors gives
// them; framing keeps them), through cairo's PDF and PostScript surfaces. One page the picture's
// physical size: its device pixels at dpi x scale per inch (dpi being the surface pixels per
// inch), so that it prints at the sizes asked for and rasterises at that density to the PNG's
// pixels. Lines are filled rectangles and text is the glyphs' outlines as filled paths, so the
// file holds no font and needs none to print; a pasted raster picture is an image.
//
// The same picture gives the same bytes: no creation date is written. Coordinates are cairo's
// fixed point, 1/256 of a point (under a thousandth of a millimetre).
//
// EPS: cairo's bounding box is whole points, rounded outwards from the page (its
// %%HiResBoundingBox is exact).
//
// A picture without vectors, a density that is not a positive finite number, or a page side
// beyond cairo's coordinates (over 4 million points, some 1.5 km) raises 5; no memory throws
// std::bad_alloc.
//
// cairo is reached through the documents module (format/document_module.h), loaded the first
// time a document is written: a module that is missing or broken throws
// runtime::ModuleUnavailable (runtime/library_module.h), then and every time after.
#pragma once

#include <cstdint>
#include <vector>

#include "halvorin/image/picture.h"

namespace halvorin::format {

std::vector<std::uint8_t> encodePdf(const picturebox::Picture& picture, double dpi);
std::vector<std::uint8_t> encodeEps(const picturebox::Picture& picture, double dpi);

}  // namespace halvorin::format
