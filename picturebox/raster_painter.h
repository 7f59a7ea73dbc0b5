// Paints a picture box's drawing as device pixels: each surface pixel is a scale x scale block,
// and text is rendered at scale times its size, so that it stays sharp.
#pragma once

#include <cstdint>
#include <memory>

#include "picturebox/painter.h"
#include "picturebox/raster.h"

namespace halvorin::picturebox {

class RasterPainter : public Painter {
 public:
  // With `keepOverflow`, text drawn beyond the surface's edges is kept: the raster grows to
  // hold it (within the picture box's size caps, beyond which it is clipped as usual).
  RasterPainter(int scale, bool keepOverflow) : scale_(scale), keepOverflow_(keepOverflow) {}

  void resize(int width, int height, std::uint32_t fill) override;
  void repaint(std::uint32_t background, const Picture* picture) override;
  void line(double x1, double y1, double x2, double y2, std::uint32_t pixel) override;
  void text(const TextRun& run) override;

  // The drawing as it is now, with the vectors given (if any) beside the pixels.
  std::shared_ptr<Picture> picture(std::shared_ptr<const VectorDrawing> vectors) const;

 private:
  // Grows the raster so that it holds the device pixels left <= x < right, top <= y < bottom.
  void growToHold(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

  int scale_;
  bool keepOverflow_;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  std::int64_t originX_ = 0;  // the device pixel of the surface's (0, 0)
  std::int64_t originY_ = 0;
  Raster raster_;
  std::uint32_t background_ = 0xFFFFFF;
};

}  // namespace halvorin::picturebox
