#include "api/quiet_zone.h"

#include <algorithm>
#include <cmath>

namespace halvorin::api {
namespace {

// In modules.
struct Sides {
  double left;
  double top;
  double right;
  double bottom;
};

// Linear symbols have no quiet zone above and below in their standards; two modules keep the
// bars and the caption off the picture's edges.
constexpr double kLinearVertical = 2;

Sides standardSides(Symbology symbology) {
  switch (symbology) {
    case Symbology::Code128:
    case Symbology::Code39:
      return {10, kLinearVertical, 10, kLinearVertical};
    case Symbology::EAN13:
      return {11, kLinearVertical, 7, kLinearVertical};
    case Symbology::EAN8:
      return {7, kLinearVertical, 7, kLinearVertical};
    case Symbology::PDF417:
      return {2, 2, 2, 2};
  }
  return {};
}

}  // namespace

double moduleWidth(Symbology symbology, double dpi) {
  if (symbology != Symbology::PDF417) return 1.0;
  // What the picture box paints: the font's module at the em it works with (20 points at the
  // screen's twips per pixel, a Single, in whole 1/64 pixel), rounded to the nearest whole
  // pixel, a half up, and at least one.
  constexpr double kFontPoints = 20;
  constexpr double kTwipsPerPoint = 20;
  constexpr double kUnitsPerModule = 120;
  constexpr double kUnitsPerEm = 1600;
  const auto twipsPerPixel = static_cast<float>(1440.0 / dpi);
  const auto em64 =
      static_cast<double>(std::llround(kFontPoints * kTwipsPerPoint / twipsPerPixel * 64.0));
  return std::max(1.0, std::floor(em64 * kUnitsPerModule / (kUnitsPerEm * 64.0) + 0.5));
}

picturebox::SurfaceRect quietZoneFrame(const picturebox::Picture& picture, Symbology symbology,
                                       const QuietZone& quietZone, double dpi) {
  const picturebox::SurfaceRect surface = picturebox::surfaceRect(picture);
  // The ink and the surface; white already around the ink counts towards the quiet zone.
  const std::optional<picturebox::SurfaceRect> ink = picturebox::inkBounds(picture);
  const picturebox::SurfaceRect inked = ink.value_or(surface);
  if (quietZone.kind() == QuietZone::Kind::None) {
    // No margin, but nothing cut: text printed beyond the surface (a caption wider than the
    // bars) widens the frame.
    return {std::min(surface.left, inked.left), std::min(surface.top, inked.top),
            std::max(surface.right, inked.right), std::max(surface.bottom, inked.bottom)};
  }
  Sides sides = standardSides(symbology);
  if (quietZone.kind() == QuietZone::Kind::Modules) {
    const auto n = static_cast<double>(quietZone.count());
    sides.left = sides.right = n;
    if (symbology == Symbology::PDF417) sides.top = sides.bottom = n;
  }
  const double module = moduleWidth(symbology, dpi);
  const auto need = [module](double modules) {
    return static_cast<int>(std::ceil(modules * module - 1e-9));
  };
  picturebox::SurfaceRect frame = surface;
  frame.left = std::min({frame.left, inked.left, inked.left - need(sides.left)});
  frame.top = std::min({frame.top, inked.top, inked.top - need(sides.top)});
  frame.right = std::max({frame.right, inked.right, inked.right + need(sides.right)});
  frame.bottom = std::max({frame.bottom, inked.bottom, inked.bottom + need(sides.bottom)});
  return frame;
}

}  // namespace halvorin::api
