// What the members of a picture box (picture_box.cpp) ask of whatever paints the drawing: a
// raster of device pixels (raster_painter.h) or a drawing as vectors (vector_painter.h). The
// members decide everything that is measured or read back (sizes, the print position, the text
// metrics, where each glyph goes); a painter only paints, in the surface's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "halvorin/image/picture.h"
#include "text/font_catalog.h"

namespace halvorin::picturebox {

// One glyph of a line of text: the character and the pen's x (surface pixels) where it starts.
struct GlyphPlacement {
  char32_t character;
  std::int64_t penX;
};

// One line of text, laid out in the face at its size on the surface.
struct TextRun {
  const FontFace& face;
  std::int64_t emX64;  // the em, in 1/64 surface pixel, across and down
  std::int64_t emY64;
  std::int64_t baseline;  // surface pixels
  const std::vector<GlyphPlacement>& glyphs;
  std::uint32_t pixel;
};

class Painter {
 public:
  virtual ~Painter() = default;
  // The surface is now width x height pixels: the drawing stays at the top left, new area gets
  // `fill`. May throw std::bad_alloc, leaving the painter as it was.
  virtual void resize(int width, int height, std::uint32_t fill) = 0;
  // Everything is repainted in `background`, then `picture` (if any) is laid over it with its
  // surface origin on this one's.
  virtual void repaint(std::uint32_t background, const Picture* picture) = 0;
  // A one-pixel line between two points in surface pixels (finite), clipped to the surface.
  virtual void line(double x1, double y1, double x2, double y2, std::uint32_t pixel) = 0;
  virtual void text(const TextRun& run) = 0;
};

}  // namespace halvorin::picturebox
