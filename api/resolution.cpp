#include "api/resolution.h"

#include <memory>

namespace halvorin::api {
namespace {

// One screen per thread, reused from draw to draw: a draw that starts within another on the
// same thread (an SVG asked while drawing) puts the factors back as it found them.
const std::shared_ptr<runtime::StandardScreen>& drawingScreen() {
  thread_local const auto screen = std::make_shared<runtime::StandardScreen>();
  return screen;
}

}  // namespace

DrawResolution::DrawResolution(double dpi,
                               const std::function<runtime::ObjectRef(runtime::ObjectRef)>& wrap) {
  const std::shared_ptr<runtime::StandardScreen>& screen = drawingScreen();
  runtime::ObjectRef installed = wrap ? wrap(screen) : screen;
  previous_ = {screen->twipsPerPixelX(), screen->twipsPerPixelY()};
  const auto twipsPerPixel = static_cast<float>(1440.0 / dpi);
  screen->setTwipsPerPixel(twipsPerPixel, twipsPerPixel);
  installed_.emplace(std::move(installed));
}

DrawResolution::~DrawResolution() {
  installed_.reset();
  drawingScreen()->setTwipsPerPixel(previous_.x, previous_.y);
}

}  // namespace halvorin::api
