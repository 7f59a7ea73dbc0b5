#include "symbologies/surface/surface.h"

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

// The ids the last surface of this thread resolved, and whose they are. The object's control
// block is kept (not the object): while it is kept, no other object can have it, so a surface
// that shares it is the same object. Copied in and out, as surfaces may nest.
template <typename Ids>
struct KnownIds {
  std::weak_ptr<runtime::Dispatch> owner;
  const runtime::Dispatch* object = nullptr;
  Ids ids{};

  bool areOf(const runtime::ObjectRef& o) const noexcept {
    return o && o.get() == object && !owner.owner_before(o) && !o.owner_before(owner);
  }
};

KnownIds<Surface::Ids>& Surface::knownIds() {
  thread_local KnownIds<Ids> known;
  return known;
}

Surface::Surface(runtime::ObjectRef object) : object_(std::move(object)) {
  const auto& known = knownIds();
  if (known.areOf(object_)) ids_ = known.ids;
}

Surface::~Surface() {
  if (!object_) return;
  auto& known = knownIds();
  if (!known.areOf(object_)) {  // (keeping the same owner again would cost two atomic counts)
    known.owner = object_;
    known.object = object_.get();
  }
  known.ids = ids_;
}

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

namespace {

// The screen's two factors, read by their ids once known.
float screenFactor(std::size_t which) {
  static constexpr std::array<std::u16string_view, 2> kNames = {u"TwipsPerPixelX",
                                                                u"TwipsPerPixelY"};
  thread_local KnownIds<std::array<std::optional<runtime::DispId>, 2>> known;
  const runtime::ObjectRef screen = runtime::screen();
  if (!screen) runtime::raise(runtime::RuntimeError::ObjectNotSet);
  if (!known.areOf(screen)) known = {screen, screen.get(), {}};
  auto& id = known.ids[which];
  if (!id) id = screen->memberId(kNames[which]);
  return screen->invoke(*id, Invoke::Get, {}).toSingle();
}

}  // namespace

float twipsPerPixelX() { return screenFactor(0); }
float twipsPerPixelY() { return screenFactor(1); }

}  // namespace halvorin::surface
