#include "api/quiet_zone.h"

#include <algorithm>
#include <cmath>

#include "api/bar_rows.h"
#include "image/pixel_rows.h"
#include "image/row_scan.h"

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
    case Symbology::UPCA:
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::GS1_128:
    case Symbology::SSCC18:
    case Symbology::ITF14:
      break;  // their encoders' (DrawnBars)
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

namespace {

// The bars' columns: the ink of the row the bars start on (nothing else is printed there), or
// all of the ink for PDF417.
picturebox::SurfaceRect barBounds(const picturebox::Picture& picture, Symbology symbology,
                                  const picturebox::SurfaceRect& ink) {
  if (symbology == Symbology::PDF417) return ink;
  const picturebox::PictureGeometry& g = picture.geometry();
  const int y = g.originY + barTopRow(symbology) * g.scale;
  if (y < 0 || y >= picture.height()) return ink;
  const std::uint32_t* row = picture.rows().row(y);
  const int first = picturebox::firstOtherThan(row, picture.width(), 0xFFFFFF);
  if (first == picture.width()) return ink;
  const int last = picturebox::lastOtherThan(row, picture.width(), 0xFFFFFF);
  const auto toSurface = [&g](int x) {
    const int from = x - g.originX;
    return from >= 0 ? from / g.scale : -((-from + g.scale - 1) / g.scale);
  };
  return {toSurface(first), ink.top, toSurface(last) + 1, ink.bottom};
}

}  // namespace

picturebox::SurfaceRect quietZoneFrame(const picturebox::Picture& picture,
                                       const std::optional<picturebox::SurfaceRect>& ink,
                                       Symbology symbology, const QuietZone& quietZone, double dpi,
                                       const DrawnBars* drawnBars) {
  if (!ink) return picturebox::surfaceRect(picture);
  if (quietZone.kind() == QuietZone::Kind::None) return *ink;
  Sides sides = standardSides(symbology);
  if (drawnBars)
    sides = {drawnBars->quietLeft, kLinearVertical, drawnBars->quietRight, kLinearVertical};
  if (quietZone.kind() == QuietZone::Kind::Modules) {
    const auto n = static_cast<double>(quietZone.count());
    sides.left = sides.right = n;
    if (symbology == Symbology::PDF417) sides.top = sides.bottom = n;
  }
  const double module = moduleWidth(symbology, dpi);
  const auto need = [module](double modules) {
    return static_cast<int>(std::ceil(modules * module - 1e-9));
  };
  const picturebox::SurfaceRect bars =
      drawnBars ? picturebox::SurfaceRect{drawnBars->left, ink->top, drawnBars->right, ink->bottom}
                : barBounds(picture, symbology, *ink);
  // A caption that reaches beyond the quiet zone (a text wider than the bars) is kept whole,
  // with the white above and below beside it too, so that it touches no edge.
  int left = bars.left - need(sides.left);
  if (ink->left < left) left = ink->left - need(sides.top);
  int right = bars.right + need(sides.right);
  if (ink->right > right) right = ink->right + need(sides.bottom);
  return {left, ink->top - need(sides.top), right, ink->bottom + need(sides.bottom)};
}

}  // namespace halvorin::api
