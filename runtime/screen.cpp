#include "halvorin/runtime/screen.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "halvorin/runtime/error.h"
#include "runtime/recording_object.h"

namespace halvorin::runtime {
namespace {

enum : DispId { kTwipsPerPixelX = 1, kTwipsPerPixelY = 2 };

struct ScreenSlot {
  std::mutex mutex;
  ObjectRef installed;
  // Whether a host installed a screen: until one does, asking for the screen takes no lock
  // (two asks in every bar-drawn call, on every thread).
  std::atomic<bool> any{false};
};

// The screen a ThreadScreen installed on this thread, if any.
thread_local ObjectRef threadScreen;

#ifndef NDEBUG
// The ThreadScreens alive on this thread, innermost last: each must end on its own thread,
// innermost first, or the screen it brings back is another scope's.
thread_local std::vector<const ThreadScreen*> liveScopes;
#endif

// Installs `screen` on this thread for `scope`; returns the screen it replaces.
ObjectRef enterScope([[maybe_unused]] const ThreadScreen* scope, ObjectRef screen) {
#ifndef NDEBUG
  liveScopes.push_back(scope);
#endif
  return std::exchange(threadScreen, std::move(screen));
}

ScreenSlot& slot() {
  static ScreenSlot s;
  return s;
}

// The standard screen lives as long as the process; the library holds it by a non-owning
// counted reference so that handing it out never deletes it.
ObjectRef standardScreenRef() {
  static StandardScreen* const screen = new StandardScreen();
  return ObjectRef(ObjectRef{}, screen);
}

}  // namespace

StandardScreen::StandardScreen() {
  addProperty(
      u"TwipsPerPixelX", kTwipsPerPixelX, [this] { return Variant(twipsPerPixelX()); },
      [this](const Variant& v) { setTwipsPerPixel(v.toSingle(), twipsPerPixelY()); });
  addProperty(
      u"TwipsPerPixelY", kTwipsPerPixelY, [this] { return Variant(twipsPerPixelY()); },
      [this](const Variant& v) { setTwipsPerPixel(twipsPerPixelX(), v.toSingle()); });
}

Variant StandardScreen::invoke(DispId id, Invoke kind, std::span<Variant> args) {
  if ((kind == Invoke::Get || kind == Invoke::Call) && args.empty()) {
    if (id == kTwipsPerPixelX) return Variant(twipsPerPixelX());
    if (id == kTwipsPerPixelY) return Variant(twipsPerPixelY());
  }
  return DispatchObject::invoke(id, kind, args);
}

void StandardScreen::setTwipsPerPixel(float x, float y) {
  if (!(std::isfinite(x) && x > 0 && std::isfinite(y) && y > 0)) {
    raise(RuntimeError::InvalidProcedureCall);
  }
  x_.store(x);
  y_.store(y);
}

StandardScreen& standardScreen() { return static_cast<StandardScreen&>(*standardScreenRef()); }

ObjectRef screen() {
  if (threadScreen) return threadScreen;
  ScreenSlot& s = slot();
  if (!s.any.load(std::memory_order_acquire)) return standardScreenRef();
  std::lock_guard lock(s.mutex);
  return s.installed ? s.installed : standardScreenRef();
}

void setScreen(ObjectRef screen) {
  ScreenSlot& s = slot();
  std::lock_guard lock(s.mutex);
  if (screen) s.any.store(true, std::memory_order_release);
  s.installed = std::move(screen);
}

ThreadScreen::ThreadScreen(ObjectRef screen) : previous_(enterScope(this, std::move(screen))) {}

ThreadScreen::~ThreadScreen() {
#ifndef NDEBUG
  assert(!liveScopes.empty() && liveScopes.back() == this);
  liveScopes.pop_back();
#endif
  threadScreen = std::move(previous_);
}

namespace {

float checkedFactor(float factor) {
  if (!(std::isfinite(factor) && factor > 0)) raise(RuntimeError::InvalidPropertyValue);
  return factor;
}

TwipsPerPixel factorsOf(const ObjectRef& screen) {
  // The library's own kind of screen (a draw's), as nearly every ask finds it: nothing to look
  // through first.
  if (const Dispatch* raw = screen.get(); raw && typeid(*raw) == typeid(StandardScreen)) {
    const auto& standard = static_cast<const StandardScreen&>(*raw);
    return {standard.twipsPerPixelX(), standard.twipsPerPixelY()};
  }
  const ObjectRef* object = &screen;
  while (const auto* wrapper = dynamic_cast<const RecordingObject*>(object->get())) {
    object = &wrapper->inner();
  }
  if (!*object) raise(RuntimeError::ObjectNotSet);
  const Dispatch& target = **object;
  if (typeid(target) == typeid(StandardScreen)) {
    const auto& standard = static_cast<const StandardScreen&>(target);
    return {standard.twipsPerPixelX(), standard.twipsPerPixelY()};
  }
  // A host's own screen, asked as the library asks it.
  return {checkedFactor(getProperty(*object, u"TwipsPerPixelX").toSingle()),
          checkedFactor(getProperty(*object, u"TwipsPerPixelY").toSingle())};
}

}  // namespace

TwipsPerPixel screenTwipsPerPixel() {
  // The common cases without a counted copy: a screen of this thread, or none installed.
  if (threadScreen) return factorsOf(threadScreen);
  if (!slot().any.load(std::memory_order_acquire)) {
    const StandardScreen& standard = standardScreen();
    return {standard.twipsPerPixelX(), standard.twipsPerPixelY()};
  }
  return factorsOf(screen());
}

}  // namespace halvorin::runtime
