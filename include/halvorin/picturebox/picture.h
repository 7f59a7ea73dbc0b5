// An immutable bitmap: what a picture box's Image gives, and what its Picture may hold.
#pragma once

#include <cstdint>
#include <vector>

#include "halvorin/runtime/dispatch_object.h"

namespace halvorin::picturebox {

// Pixels are 0xRRGGBB, red in the high byte, row-major from the top-left corner.
//
// Late-bound members: Width and Height, read-only, in pixels (Long). Every other member
// raises 438.
class Picture : public runtime::DispatchObject {
 public:
  // `pixels` must hold exactly width * height entries, and both sides must be 0 or more;
  // anything else raises 5.
  Picture(int width, int height, std::vector<std::uint32_t> pixels);
  // A copy answers its own late-bound calls; an immutable picture is never assigned to.
  Picture(const Picture& other);
  Picture& operator=(const Picture&) = delete;

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  // A position outside the bitmap raises 9.
  std::uint32_t pixel(int x, int y) const;
  const std::vector<std::uint32_t>& pixels() const noexcept { return pixels_; }

 private:
  void addMembers();

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace halvorin::picturebox
