// A drawing as vectors: what a picture box that records vectors keeps beside its pixels, and
// what the SVG writer (svg.h) writes. Coordinates are the surface's pixels, y down, with the
// surface's top left corner at (0, 0); elements are painted in order over the background.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

class Picture;

// A point of a glyph's outline, in its font's units, y up.
struct OutlinePoint {
  double x = 0;
  double y = 0;

  bool operator==(const OutlinePoint&) const = default;
};

// One step of a glyph's outline. Each contour starts with a move and ends with a close; the
// lines and curves between go on from where the step before ended.
struct OutlineCommand {
  enum class Kind : std::uint8_t {
    MoveTo,       // to points[0], starting a contour
    LineTo,       // to points[0]
    QuadraticTo,  // to points[1], with points[0] its control point
    CubicTo,      // to points[2], with points[0] and points[1] its control points
    Close,        // back to the contour's start
  };
  Kind kind = Kind::MoveTo;
  std::array<OutlinePoint, 3> points{};

  // How many of `points` the step has: the rest are unused.
  constexpr std::size_t pointCount() const noexcept {
    switch (kind) {
      case Kind::MoveTo:
      case Kind::LineTo:
        return 1;
      case Kind::QuadraticTo:
        return 2;
      case Kind::CubicTo:
        return 3;
      case Kind::Close:
        break;
    }
    return 0;
  }

  bool operator==(const OutlineCommand&) const = default;
};

// A glyph's outline in its font's units, y up (a font's units are whole numbers), and its
// bounding box. The SVG writer turns it into path data, the PDF writer into cairo's paths.
struct GlyphShape {
  std::vector<OutlineCommand> outline;  // empty for a glyph with no outline (a space)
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
