#include "halvorin/image/picture.h"

#include <utility>

#include "halvorin/runtime/error.h"
#include "image/pixel_rows.h"

namespace halvorin::picturebox {
namespace {

enum : runtime::DispId { kWidth = 1, kHeight = 2 };

void checkGeometry(int width, int height, const PictureGeometry& geometry) {
  if (width < 0 || height < 0 || geometry.scale < 1 || geometry.surfaceWidth < 0 ||
      geometry.surfaceHeight < 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
}

std::shared_ptr<const PictureRows> rowsOf(int width, int height,
                                          std::vector<std::uint32_t> pixels) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  return std::make_shared<const PictureRows>(width, height, std::move(pixels));
}

const std::shared_ptr<const PictureRows>& noRows() {
  static const auto none = std::make_shared<const PictureRows>(0, 0, std::vector<Band>{});
  return none;
}

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels)
    : Picture(width, height, std::move(pixels), PictureGeometry{1, 0, 0, width, height}) {}

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels, PictureGeometry geometry,
                 std::shared_ptr<const VectorDrawing> vectors)
    : Picture(rowsOf(width, height, std::move(pixels)), geometry, std::move(vectors)) {}

Picture::Picture(std::shared_ptr<const PictureRows> rows, PictureGeometry geometry,
                 std::shared_ptr<const VectorDrawing> vectors)
    : width_(rows->width()),
      height_(rows->height()),
      rows_(std::move(rows)),
      geometry_(geometry),
      vectors_(std::move(vectors)) {
  checkGeometry(width_, height_, geometry_);
}

Picture::Picture(Picture&& other) noexcept
    : runtime::Dispatch(),
      width_(other.width_),
      height_(other.height_),
      rows_(std::exchange(other.rows_, noRows())),
      geometry_(other.geometry_),
      vectors_(std::move(other.vectors_)) {
  other.width_ = 0;
  other.height_ = 0;
  other.geometry_.surfaceWidth = 0;
  other.geometry_.surfaceHeight = 0;
}

Picture::~Picture() = default;

runtime::DispId Picture::memberId(std::u16string_view name) {
  if (runtime::sameMemberName(name, u"Width")) return kWidth;
  if (runtime::sameMemberName(name, u"Height")) return kHeight;
  runtime::raise(runtime::RuntimeError::NoSuchMember);
}

runtime::Variant Picture::invoke(runtime::DispId id, runtime::Invoke kind,
                                 std::span<runtime::Variant> args) {
  if ((id != kWidth && id != kHeight) ||
      (kind != runtime::Invoke::Get && kind != runtime::Invoke::Call)) {
    runtime::raise(runtime::RuntimeError::NoSuchMember);
  }
  if (!args.empty()) runtime::raise(runtime::RuntimeError::WrongNumberOfArguments);
  return runtime::Variant(std::int32_t{id == kWidth ? width_ : height_});
}

std::uint32_t Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  return rows_->row(y)[x];
}

const std::vector<std::uint32_t>& Picture::pixels() const { return rows_->pixels(); }

}  // namespace halvorin::picturebox
