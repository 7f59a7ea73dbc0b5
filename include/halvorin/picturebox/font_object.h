// A font object for hosts: what a picture box's Font property hands out and accepts.
#pragma once

#include <string>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch_object.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

// Late-bound members: Name (String), Size (points, Single), Bold (Boolean), each readable and
// writable. A Size that is not a positive finite number of at most kMaxFontPoints raises 380;
// the name is not checked here: a picture box checks it when the font is assigned to it.
// Every other member raises 438.
//
// The object is a plain description: changing it after it was assigned to a picture box does
// not change that box's font until it is assigned again.
class FontObject : public runtime::DispatchObject {
 public:
  explicit FontObject(std::u16string name = u"DejaVu Sans", float size = 8.0f, bool bold = false);
  // Copies describe the same font and answer their own late-bound calls.
  FontObject(const FontObject& other);
  FontObject& operator=(const FontObject& other);

  const std::u16string& name() const noexcept { return name_; }
  float size() const noexcept { return size_; }
  bool bold() const noexcept { return bold_; }

  void setName(std::u16string name) { name_ = std::move(name); }
  void setSize(float points);
  void setBold(bool bold) noexcept { bold_ = bold; }

 private:
  void addMembers();

  std::u16string name_;
  float size_;
  bool bold_;
};

// The largest point size a font object or a picture box accepts.
inline constexpr float kMaxFontPoints = 2160.0f;

// True for a point size a font can take: positive, finite, at most kMaxFontPoints.
bool isValidFontSize(float points) noexcept;

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
