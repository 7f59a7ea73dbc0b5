// A picture's vector record (picturebox/vector_drawing.h) drawn onto a cairo vector surface that
// writes into memory: what the PDF and EPS writers share (format/pdf.h).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "halvorin/image/picture.h"

namespace halvorin::format {

// Makes the surface, of width x height points, that writes through `write` and `closure`.
using CairoSurfaceMaker = std::function<cairo_surface_t*(cairo_write_func_t write, void* closure,
                                                         double width, double height)>;

// The bytes of one page the picture's physical size at `dpi` surface pixels per inch (its
// device pixels at dpi x scale per inch), drawn from its vectors: the background, then each
// element in order, rectangles and glyph outlines as filled paths, a pasted picture as an image
// painted without smoothing. A picture without vectors, a density that is not a positive finite
// number or a page beyond cairo's coordinates raises 5; cairo out of memory throws
// std::bad_alloc.
std::vector<std::uint8_t> drawWithCairo(const picturebox::Picture& picture, double dpi,
                                        const CairoSurfaceMaker& makeSurface);

}  // namespace halvorin::format
