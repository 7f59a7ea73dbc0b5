#include "api/resolution.h"

#include "halvorin/runtime/screen.h"

namespace halvorin::api {
namespace {

std::shared_mutex& screenMutex() {
  static std::shared_mutex mutex;
  return mutex;
}

}  // namespace

ResolutionLock::ResolutionLock(double dpi) : shared_(screenMutex()) {
  const auto twipsPerPixel = static_cast<float>(1440.0 / dpi);
  runtime::StandardScreen& screen = runtime::standardScreen();
  if (screen.twipsPerPixelX() == twipsPerPixel && screen.twipsPerPixelY() == twipsPerPixel) return;
  shared_.unlock();
  exclusive_ = std::unique_lock(screenMutex());
  screen.setTwipsPerPixel(twipsPerPixel, twipsPerPixel);
}

}  // namespace halvorin::api
