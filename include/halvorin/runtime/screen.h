// The platform's screen object, which gives the twips-per-pixel factors. The library reaches
// the screen only by member name through screen(); a host may install its own object (for
// example a recording wrapper) with setScreen().
#pragma once

#include <atomic>
#include <memory>

#include "halvorin/runtime/dispatch_object.h"

namespace halvorin::runtime {

// The screen of this process: members TwipsPerPixelX and TwipsPerPixelY (Single), 15 by
// default (96 dots per inch), readable and writable.
class StandardScreen : public DispatchObject {
 public:
  StandardScreen();

  // The two members, found and read without the table.
  DispId memberId(std::u16string_view name) override;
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

// The object the library asks for twips per pixel: the standard screen unless a host installed
// another one.
ObjectRef screen();

// Installs the object that screen() returns; an empty reference restores the standard screen.
void setScreen(ObjectRef screen);

}  // namespace halvorin::runtime
