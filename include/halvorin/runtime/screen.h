// The platform's screen object, which gives the twips-per-pixel factors. The library reaches
// the screen only by member name through screen(); a host may install its own object (for
// example a recording wrapper) for the whole process with setScreen(), or for one thread while
// a ThreadScreen lives (a host that draws each request at its own resolution).
#pragma once

#include <atomic>
#include <memory>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch_object.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// A screen: members TwipsPerPixelX and TwipsPerPixelY (Single), 15 by default (96 dots per
// inch), readable and writable. standardScreen() is the process's; a host may make its own.
class StandardScreen : public DispatchObject {
 public:
  StandardScreen();

  // The two members read without the table.
  Variant invoke(DispId id, Invoke kind, std::span<Variant> args) override;

  float twipsPerPixelX() const noexcept { return x_.load(); }
  float twipsPerPixelY() const noexcept { return y_.load(); }
  // Both factors must be positive and finite; anything else raises 5.
  void setTwipsPerPixel(float x, float y);

 private:
  std::atomic<float> x_{15.0f};
  std::atomic<float> y_{15.0f};
};

// The one standard screen of the process.
StandardScreen& standardScreen();

// The object the library asks for twips per pixel: this thread's screen if a ThreadScreen
// installed one, else the process's (setScreen), else the standard screen.
ObjectRef screen();

// Installs the process's screen, which screen() returns on every thread without a screen of
// its own; an empty reference restores the standard screen.
void setScreen(ObjectRef screen);

// While it lives, screen() on this thread returns `screen` (an empty reference: the process's);
// the thread's previous screen comes back when it ends. Scopes nest; each must end on the
// thread that made it, innermost first.
class ThreadScreen {
 public:
  explicit ThreadScreen(ObjectRef screen);
  ~ThreadScreen();
  ThreadScreen(const ThreadScreen&) = delete;
  ThreadScreen& operator=(const ThreadScreen&) = delete;

 private:
  ObjectRef previous_;
};

struct TwipsPerPixel {
  float x;
  float y;
};

// The factors of screen() now, for a surface of the host's (the picture box) that converts
// twips with the same screen as the library. Recording wrappers are looked through, so that
// a trace shows the library's reads only; a standard screen is read directly, any other object
// by member name. A factor that is not positive and finite raises 380.
TwipsPerPixel screenTwipsPerPixel();

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
