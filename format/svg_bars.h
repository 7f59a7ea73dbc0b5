// Rectangles of one colour, drawn one after another (a symbol's bars and modules), as few
// rectangles as cover the same area: touching ones in a row joined into one run, and runs that
// are the same in rows one under another joined into one. A PDF417 symbol, printed glyph by
// glyph, has its start and stop patterns as one rectangle each and every run of dark modules
// once, however many glyphs it spans.
#pragma once

#include <span>
#include <vector>

#include "halvorin/image/vector_drawing.h"

namespace halvorin::picturebox {

struct Bar {
  double x, y, width, height;
  friend bool operator==(const Bar&, const Bar&) = default;
};

// The union of the rectangles (all of the same colour), as rectangles that cover the same area,
// from the top row down and left to right.
std::vector<Bar> mergedBars(std::span<const VectorElement> rectangles);

}  // namespace halvorin::picturebox
