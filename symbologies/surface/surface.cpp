#include "symbologies/surface/surface.h"

#include <typeinfo>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::surface {
namespace {

using runtime::Invoke;
using runtime::Variant;

}  // namespace

Surface::Surface(runtime::ObjectRef object)
    : members_(std::move(object)), run_(picturebox::moduleRunOf(members_.object().get())) {}

void Surface::put(Member member, Variant value) {
  invoke(member, Invoke::Put, std::span<Variant>(&value, 1));
}

void Surface::setPicture(runtime::ObjectRef picture) {
  Variant v(std::move(picture));
  invoke(kPicture, Invoke::PutRef, std::span<Variant>(&v, 1));
}

void Surface::setBackColor(std::int32_t colour) { put(kBackColor, colour); }
void Surface::setAutoRedraw(bool on) { put(kAutoRedraw, on); }
void Surface::setScaleMode(std::int16_t mode) { put(kScaleMode, mode); }

void Surface::setFont(runtime::ObjectRef font) {
  Variant v(std::move(font));
  invoke(kFont, Invoke::PutRef, std::span<Variant>(&v, 1));
}

void Surface::setFontName(std::u16string_view name) { put(kFontName, name); }
void Surface::setFontSize(std::int16_t points) { put(kFontSize, points); }

Variant Surface::height() { return invoke(kHeight, Invoke::Get, {}); }
void Surface::setHeight(Variant twips) { put(kHeight, std::move(twips)); }
Variant Surface::width() { return invoke(kWidth, Invoke::Get, {}); }
void Surface::setWidth(Variant twips) { put(kWidth, std::move(twips)); }
Variant Surface::currentX() { return invoke(kCurrentX, Invoke::Get, {}); }
void Surface::setCurrentX(Variant x) { put(kCurrentX, std::move(x)); }
Variant Surface::currentY() { return invoke(kCurrentY, Invoke::Get, {}); }
void Surface::setCurrentY(Variant y) { put(kCurrentY, std::move(y)); }

double Surface::textHeight(std::u16string_view text) {
  Variant arg(text);
  return invoke(kTextHeight, Invoke::Call, std::span<Variant>(&arg, 1)).toDouble();
}

double Surface::textWidth(std::u16string_view text) {
  Variant arg(text);
  return invoke(kTextWidth, Invoke::Call, std::span<Variant>(&arg, 1)).toDouble();
}

void Surface::cls() { invoke(kCls, Invoke::Call, {}); }

runtime::ObjectRef Surface::image() { return invoke(kImage, Invoke::Get, {}).toObject(); }

void Surface::print(std::u16string_view text) {
  Variant arg(text);
  invoke(kPrint, Invoke::Call, std::span<Variant>(&arg, 1));
}

namespace {

// The screen's two factors, read by their ids once known.
constexpr std::array<std::u16string_view, 2> kScreenMembers = {u"TwipsPerPixelX",
                                                               u"TwipsPerPixelY"};

float screenFactor(std::size_t which) {
  runtime::ObjectRef object = runtime::screen();
  // The library's own kind of screen (a draw's, or the standard one), read as it answers its
  // members; any other screen (a host's, a recording one) is asked by member.
  if (const runtime::Dispatch* raw = object.get();
      raw && typeid(*raw) == typeid(runtime::StandardScreen)) {
    const auto& standard = static_cast<const runtime::StandardScreen&>(*raw);
    return which == 0 ? standard.twipsPerPixelX() : standard.twipsPerPixelY();
  }
  MemberIds<kScreenMembers> screen(std::move(object));
  if (!screen.object()) runtime::raise(runtime::RuntimeError::ObjectNotSet);
  return screen.invoke(which, Invoke::Get, {}).toSingle();
}

}  // namespace

float twipsPerPixelX() { return screenFactor(0); }
float twipsPerPixelY() { return screenFactor(1); }

}  // namespace halvorin::surface
