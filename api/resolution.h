// The resolution of a draw: a screen of its own, installed for the drawing thread while the draw
// runs. The library and the picture box both read twips per pixel from it, so draws at
// different resolutions on different threads run at once and never wait for one another.
#pragma once

#include <functional>
#include <optional>

#include "halvorin/runtime/screen.h"

namespace halvorin::api {

class DrawResolution {
 public:
  // A screen of `dpi` pixels per inch for this thread, handed through `wrap` (if any: a
  // recording wrapper, for a trace) before it is installed.
  DrawResolution(double dpi,
                 const std::function<runtime::ObjectRef(runtime::ObjectRef)>& wrap = {});
  ~DrawResolution();
  DrawResolution(const DrawResolution&) = delete;
  DrawResolution& operator=(const DrawResolution&) = delete;

 private:
  runtime::TwipsPerPixel previous_{};
  std::optional<runtime::ThreadScreen> installed_;
};

}  // namespace halvorin::api
