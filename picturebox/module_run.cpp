#include "picturebox/module_run.h"

#include <cmath>

#include "paint/raster_painter.h"

namespace halvorin::picturebox {
namespace {

// A whole number or a Single or Double: a line's end that is read as it is.
bool isNumber(const runtime::Variant& v) noexcept {
  using runtime::VarType;
  return v.type() == VarType::Integer || v.type() == VarType::Long || v.type() == VarType::Single ||
         v.type() == VarType::Double;
}

}  // namespace

void ModuleRun::keepLine(std::span<const runtime::Variant> args, double topPixels,
                         double bottomPixels) noexcept {
  const std::optional<ScalarKey> flags = ScalarKey::of(args[0]);
  const std::optional<ScalarKey> top = ScalarKey::of(args[2]);
  const std::optional<ScalarKey> bottom = ScalarKey::of(args[4]);
  if (flags && top && bottom) {
    line_ = Line{*flags, *top, *bottom, topPixels, bottomPixels};
  } else {
    line_.reset();
  }
}

bool ModuleRun::storeWithOtherEnds(runtime::Invoke kind, std::span<const runtime::Variant> args,
                                   RasterPainter& raster) {
  if (!(row_ && isCall(kind) && isModule(args) && line_->flags.matches(args[0]) &&
        isNumber(args[2]) && isNumber(args[4]))) {
    return false;
  }
  const std::int32_t colour = args[5].toLong();
  const std::int32_t x = args[1].toLong();
  // (A run is drawn in pixel scale: the ends are pixels as they are.)
  const double top = args[2].toDouble();
  const double bottom = args[4].toDouble();
  if (!isColourNumber(colour) || static_cast<std::uint64_t>(x) >= columns_ || !std::isfinite(top) ||
      !std::isfinite(bottom)) {
    return false;  // for Line drawn on its own, which refuses or clips it
  }
  if (!raster.sameRowsAs(top, bottom)) return false;
  // What a Line drawn on its own would keep of this call for the next.
  line_->top = *ScalarKey::of(args[2]);
  line_->bottom = *ScalarKey::of(args[4]);
  line_->topPixels = top;
  line_->bottomPixels = bottom;
  storeAt(x, pixelFromColour(colour));
  return true;
}

}  // namespace halvorin::picturebox
