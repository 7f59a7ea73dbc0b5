// The drawing-surface contract as a typed facade. Every operation is one late-bound call by
// member name on the caller's object, so a surface that lacks a member fails (438) exactly at
// the operation that needs it, and whatever was done before stays done. (But for a module that
// the library's own picture box takes as the next of a run: that one is handed to the box's run
// directly, as the box would take it from the call; picturebox/module_lane.h.)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "halvorin/runtime/dispatch.h"
#include "picturebox/module_lane.h"
#include "symbologies/surface/member_ids.h"

namespace halvorin::surface {

// The members the library calls on a surface, by name; Surface::Member counts them in this order.
inline constexpr std::array<std::u16string_view, 17> kSurfaceMembers = {
    u"Picture",   u"BackColor", u"AutoRedraw", u"ScaleMode", u"Font",     u"FontName",
    u"FontSize",  u"Height",    u"Width",      u"CurrentX",  u"CurrentY", u"TextHeight",
    u"TextWidth", u"Line",      u"Cls",        u"Image",     u"Print"};

inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int16_t kScalePixels = 3;
// The flags of every Line call the library makes.
inline constexpr std::int16_t kLineFlags = 6;

class Surface {
 public:
  // A null object is accepted here and raises 91 at the first operation.
  explicit Surface(runtime::ObjectRef object);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void setPicture(runtime::ObjectRef picture);  // by reference; empty for no picture
  void setBackColor(std::int32_t colour);
  void setAutoRedraw(bool on);
  void setScaleMode(std::int16_t mode);
  void setFont(runtime::ObjectRef font);
  void setFontName(std::u16string_view name);
  void setFontSize(std::int16_t points);

  runtime::Variant height();
  void setHeight(runtime::Variant twips);
  runtime::Variant width();
  void setWidth(runtime::Variant twips);
  runtime::Variant currentX();
  void setCurrentX(runtime::Variant x);
  runtime::Variant currentY();
  void setCurrentY(runtime::Variant y);

  double textHeight(std::u16string_view text);
  double textWidth(std::u16string_view text);
  // A one-pixel line in the colour; the coordinates keep the types the caller gives them. The
  // arguments are built in place, where the call reads them: one store each for a number.
  template <typename X1, typename Y1, typename X2, typename Y2>
  void line(X1 x1, Y1 y1, X2 x2, Y2 y2, std::int32_t colour) {
    // The next module of a run on the box itself: stored, with no call.
    if (run_ && run_->storeTyped(kLineFlags, x1, y1, x2, y2, colour)) [[likely]] {
      return;
    }
    std::array<runtime::Variant, 6> args = {runtime::Variant(kLineFlags), runtime::Variant(x1),
                                            runtime::Variant(y1),         runtime::Variant(x2),
                                            runtime::Variant(y2),         runtime::Variant(colour)};
    invoke(kLine, runtime::Invoke::Call, args);
  }
  void cls();
  runtime::ObjectRef image();
  void print(std::u16string_view text);

 private:
  enum Member : std::size_t {
    kPicture,
    kBackColor,
    kAutoRedraw,
    kScaleMode,
    kFont,
    kFontName,
    kFontSize,
    kHeight,
    kWidth,
    kCurrentX,
    kCurrentY,
    kTextHeight,
    kTextWidth,
    kLine,
    kCls,
    kImage,
    kPrint,
    kMemberCount
  };

  static_assert(kMemberCount == kSurfaceMembers.size());

  runtime::Variant invoke(Member member, runtime::Invoke kind, std::span<runtime::Variant> args) {
    return members_.invoke(member, kind, args);
  }
  void put(Member member, runtime::Variant value);

  // The object, with the ids of its members looked up on first use and kept for the next
  // surface on the same object.
  MemberIds<kSurfaceMembers> members_;
  // The box's run when the object is the library's own picture box (which lives as long as
  // members_ holds it); null for any other object.
  picturebox::ModuleRun* run_;
};

// The screen's twips-per-pixel factors, fetched afresh from the screen object at each use.
float twipsPerPixelX();
float twipsPerPixelY();

}  // namespace halvorin::surface
