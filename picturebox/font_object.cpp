#include "halvorin/picturebox/font_object.h"

#include <cmath>

#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {
namespace {

enum : runtime::DispId { kName = 1, kSize = 2, kBold = 3 };

}  // namespace

bool isValidFontSize(float points) noexcept {
  return std::isfinite(points) && points > 0.0f && points <= kMaxFontPoints;
}

FontObject::FontObject(std::u16string name, float size, bool bold)
    : name_(std::move(name)), size_(8.0f), bold_(bold) {
  setSize(size);
  addMembers();
}

// (Not the base's copy: the member table is bound to the object it was made for.)
FontObject::FontObject(const FontObject& other)  // NOLINT(bugprone-copy-constructor-init): above
    : runtime::DispatchObject(), name_(other.name_), size_(other.size_), bold_(other.bold_) {
  addMembers();
}

FontObject& FontObject::operator=(const FontObject& other) {
  // Only the description: the member table stays bound to this object.
  name_ = other.name_;
  size_ = other.size_;
  bold_ = other.bold_;
  return *this;
}

void FontObject::addMembers() {
  addProperty(
      u"Name", kName, [this] { return runtime::Variant(name_); },
      [this](const runtime::Variant& v) { setName(v.toString()); });
  addProperty(
      u"Size", kSize, [this] { return runtime::Variant(size_); },
      [this](const runtime::Variant& v) { setSize(v.toSingle()); });
  addProperty(
      u"Bold", kBold, [this] { return runtime::Variant(bold_); },
      [this](const runtime::Variant& v) { setBold(v.toBoolean()); });
}

void FontObject::setSize(float points) {
  if (!isValidFontSize(points)) runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
  size_ = points;
}

}  // namespace halvorin::picturebox
