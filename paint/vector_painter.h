// Records a picture box's drawing as vectors (vector_drawing.h): each run of a line's pixels
// becomes a rectangle, merged with its neighbour when both belong to one bar, and each glyph
// its outline from the font, but for a barcode font painted from its modules, whose bars become
// rectangles of whole pixels, exactly the raster's. Background-coloured rectangles over untouched
// background are left out, so a symbol's spaces cost nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "paint/painter.h"
#include "text/font_engine.h"

namespace halvorin::picturebox {

class VectorPainter : public Painter {
 public:
  // Makes the painter what a new one is, keeping the memory it has (and the glyph outlines it
  // has looked up).
  void clear() noexcept {
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
    drawing_.background = VectorDrawing{}.background;
    drawing_.elements.clear();
    painted_.clear();
  }

  void resize(int width, int height, std::uint32_t fill) override;
  void repaint(std::uint32_t background, const Picture* picture) override;
  void line(double x1, double y1, double x2, double y2, std::uint32_t pixel) override;
  void text(const TextRun& run) override;

  std::shared_ptr<const VectorDrawing> drawing() const {
    return std::make_shared<VectorDrawing>(drawing_);
  }

  // Adds a rectangle of surface pixels (what a run of a line becomes).
  void addRectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    std::uint32_t pixel);

 private:
  // Rows of one column that may hold paint other than the background, as one span.
  struct Span {
    double top = 0;
    double bottom = 0;  // top == bottom: none
  };
  // The bars of a line in a font painted from its modules.
  void moduleText(const TextRun& run, SizedFont& font);
  void markPainted(double left, double top, double right, double bottom);
  bool untouched(std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) const;
  std::shared_ptr<const GlyphShape> shapeOf(const FontFace& face, char32_t character,
                                            int& unitsPerEm);

  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  VectorDrawing drawing_;
  std::vector<Span> painted_;  // per surface column
  struct CachedShape {
    std::shared_ptr<const GlyphShape> shape;
    int unitsPerEm;
  };
  std::map<std::tuple<std::string, int, char32_t>, CachedShape> shapes_;
};

}  // namespace halvorin::picturebox
