#include "halvorin/picturebox/picture.h"

#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {
namespace {

enum : runtime::DispId { kWidth = 1, kHeight = 2 };

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels)
    : Picture(width, height, std::move(pixels), PictureGeometry{1, 0, 0, width, height}) {}

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels, PictureGeometry geometry,
                 std::shared_ptr<const VectorDrawing> vectors)
    : Picture(width, height, std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels)),
              geometry, std::move(vectors)) {}

Picture::Picture(int width, int height, std::shared_ptr<const std::vector<std::uint32_t>> pixels,
                 PictureGeometry geometry, std::shared_ptr<const VectorDrawing> vectors)
    : width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      geometry_(geometry),
      vectors_(std::move(vectors)) {
  if (!pixels_ || width < 0 || height < 0 ||
      pixels_->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
      geometry.scale < 1 || geometry.surfaceWidth < 0 || geometry.surfaceHeight < 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  addMembers();
}

Picture::Picture(const Picture& other)
    : runtime::DispatchObject(),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      geometry_(other.geometry_),
      vectors_(other.vectors_) {
  addMembers();
}

Picture::Picture(Picture&& other)
    : runtime::DispatchObject(),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      geometry_(other.geometry_),
      vectors_(std::move(other.vectors_)) {
  addMembers();
}

void Picture::addMembers() {
  addProperty(u"Width", kWidth, [this] { return runtime::Variant(std::int32_t{width_}); });
  addProperty(u"Height", kHeight, [this] { return runtime::Variant(std::int32_t{height_}); });
}

std::uint32_t Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  return (*pixels_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)];
}

}  // namespace halvorin::picturebox
