// A drawing as vectors: what a picture box that records vectors keeps beside its pixels, and
// what the SVG writer (svg.h) writes. Coordinates are the surface's pixels, y down, with the
// surface's top left corner at (0, 0); elements are painted in order over the background.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

class Picture;

// A glyph's outline in its font's units, y up, as SVG path data ("M 0 0 L 120 0 ... Z"), and its
// bounding box.
struct GlyphShape {
  std::string path;
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
};

struct VectorElement {
  enum class Kind {
    Rectangle,  // x, y, width, height: an area filled with `pixel` (what lines become)
    Glyph,      // `shape` with its origin (pen, baseline) at x, y, scaled by width and height
                // (pixels per font unit, across and up), filled with `pixel`
    Image,      // `picture`'s pixels over x, y, width, height (a raster picture pasted in)
  };
  Kind kind = Kind::Rectangle;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::uint32_t pixel = 0;  // 0xRRGGBB
  std::shared_ptr<const GlyphShape> shape;
  std::shared_ptr<const Picture> picture;
};

struct VectorDrawing {
  std::uint32_t background = 0xFFFFFF;  // 0xRRGGBB, under everything and beyond the surface
  std::vector<VectorElement> elements;
};

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
