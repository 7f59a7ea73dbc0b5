#include "text/text_drawing.h"

#include <algorithm>
#include <cmath>

#include "halvorin/image/size_limits.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::picturebox {
namespace {

// Points are 1/72 inch and a twip 1/1440 inch: an em of p points is 20 p twips.
constexpr double kTwipsPerPoint = 20.0;

std::int64_t emIn64ths(float points, float twipsPerPixel) {
  const double em = points * kTwipsPerPoint / twipsPerPixel;
  if (!(em <= kMaxEmPixels)) runtime::raise(runtime::RuntimeError::OutOfMemory);
  return std::max<std::int64_t>(1, std::llround(em * 64.0));
}

}  // namespace

EmSize emSize(float points) {
  const runtime::TwipsPerPixel screen = runtime::screenTwipsPerPixel();
  return {emIn64ths(points, screen.x), emIn64ths(points, screen.y)};
}

SizedFont& sizedFont(const FontFace& face, EmSize em) {
  return FontEngine::thisThread().font(face, em.x64, em.y64);
}

}  // namespace halvorin::picturebox
