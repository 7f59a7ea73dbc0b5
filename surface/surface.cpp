#include "surface/surface.h"

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::surface {
namespace {

using runtime::Invoke;
using runtime::Variant;

constexpr std::array<std::u16string_view, 17> kMemberNames = {
    u"Picture",   u"BackColor", u"AutoRedraw", u"ScaleMode", u"Font",     u"FontName",
    u"FontSize",  u"Height",    u"Width",      u"CurrentX",  u"CurrentY", u"TextHeight",
    u"TextWidth", u"Line",      u"Cls",        u"Image",     u"Print"};

}  // namespace

runtime::DispId Surface::resolve(Member member) {
  static_assert(kMemberNames.size() == kMemberCount);
  if (!object_) runtime::raise(runtime::RuntimeError::ObjectNotSet);
  auto& slot = ids_[member];
  if (!slot) slot = object_->memberId(kMemberNames[member]);
  return *slot;
}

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

float twipsPerPixelX() {
  return runtime::getProperty(runtime::screen(), u"TwipsPerPixelX").toSingle();
}
float twipsPerPixelY() {
  return runtime::getProperty(runtime::screen(), u"TwipsPerPixelY").toSingle();
}

}  // namespace halvorin::surface
