// An immutable bitmap: what a picture box's Image gives, and what its Picture may hold.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "halvorin/export.h"
#include "halvorin/image/vector_drawing.h"
#include "halvorin/runtime/dispatch.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

// A picture's pixels as bands of identical rows, shared with the raster they were drawn on
// (image/pixel_rows.h).
class PictureRows;

// Where a picture's pixels lie against the surface it was taken from. A picture box that draws
// each of its pixels as scale x scale device pixels, or that keeps text drawn beyond its edges,
// gives pictures whose pixels are device pixels and whose surface starts at (originX, originY).
struct PictureGeometry {
  int scale = 1;    // device pixels per surface pixel, each way
  int originX = 0;  // the device pixel where the surface's (0, 0) lies
  int originY = 0;
  int surfaceWidth = 0;  // the surface's size, in its own pixels
  int surfaceHeight = 0;
};

// Pixels are 0xRRGGBB, red in the high byte, row-major from the top-left corner. A picture is
// immutable, and its copies share its pixels.
//
// Late-bound members: Width and Height, read-only, in (device) pixels (Long). Every other member
// raises 438.
class Picture : public runtime::Dispatch {
 public:
  // `pixels` must hold exactly width * height entries, and both sides must be 0 or more;
  // anything else raises 5. The picture is its own surface: scale 1, origin (0, 0).
  Picture(int width, int height, std::vector<std::uint32_t> pixels);
  // The same, with where the pixels lie and, for a box that records vectors, the drawing as
  // vectors. A scale below 1 or a surface size below 0 raises 5.
  Picture(int width, int height, std::vector<std::uint32_t> pixels, PictureGeometry geometry,
          std::shared_ptr<const VectorDrawing> vectors = {});
  // The same over rows shared with their maker (the picture box's raster, the framing code),
  // which never changes them again.
  Picture(std::shared_ptr<const PictureRows> rows, PictureGeometry geometry,
          std::shared_ptr<const VectorDrawing> vectors = {});
  // A copy shares the pixels and answers its own late-bound calls; an immutable picture is
  // never assigned to.
  Picture(const Picture& other) = default;
  Picture(Picture&& other) noexcept;
  Picture& operator=(const Picture&) = delete;
  ~Picture() override;

  runtime::DispId memberId(std::u16string_view name) override;
  runtime::Variant invoke(runtime::DispId id, runtime::Invoke kind,
                          std::span<runtime::Variant> args) override;

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  // A position outside the bitmap raises 9.
  std::uint32_t pixel(int x, int y) const;
  // All pixels, row-major: made from the rows on first use (a picture that only goes to a PNG
  // file never needs them) and kept.
  const std::vector<std::uint32_t>& pixels() const;
  // The pixels as bands of identical rows.
  const PictureRows& rows() const noexcept { return *rows_; }
  const std::shared_ptr<const PictureRows>& sharedRows() const noexcept { return rows_; }
  const PictureGeometry& geometry() const noexcept { return geometry_; }
  // The drawing as vectors, or null for a picture that has only pixels.
  const std::shared_ptr<const VectorDrawing>& vectors() const noexcept { return vectors_; }

 private:
  int width_;
  int height_;
  std::shared_ptr<const PictureRows> rows_;
  PictureGeometry geometry_;
  std::shared_ptr<const VectorDrawing> vectors_;
};

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
