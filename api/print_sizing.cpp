#include "api/print_sizing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "api/quiet_zone.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"

namespace halvorin::api {
namespace {

constexpr double kMmPerInch = 25.4;
// The smallest X that general-purpose scanners are commonly specified for (7.5 mil); the
// standards of Code 128, Code 39 and PDF417 leave X to the application.
constexpr double kSmallestGeneralModuleMm = 0.191;

[[noreturn]] void badOption(const std::string& detail) {
  throw Error(static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
              "Invalid procedure call", detail);
}

std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// The EAN/UPC family, whose module the standard bounds by magnification.
bool isEan(Symbology symbology) {
  return symbology == Symbology::EAN13 || symbology == Symbology::EAN8 ||
         symbology == Symbology::UPCA || symbology == Symbology::UPCE ||
         symbology == Symbology::ISBN;
}

void warnOutOfRange(Symbology symbology, int dots, double printerDpi,
                    std::vector<Warning>& warnings) {
  const double mm = dots * kMmPerInch / printerDpi;
  const std::string got = std::to_string(dots) + (dots == 1 ? " dot" : " dots") + " = " +
                          format("%.3f", mm) + " mm at " + format("%g", printerDpi) + " dpi";
  if (isEan(symbology)) {
    const double magnification = mm / kEanNominalModuleMm;
    if (magnification < 0.8 - 1e-9 || magnification > 2.0 + 1e-9) {
      warnings.push_back({Warning::Kind::XDimensionOutOfRange,
                          std::string(nameOf(symbology)) +
                              " permits 80 % to 200 % of 0.330 mm "
                              "(0.264 to 0.660 mm): X = " +
                              got + " is " + format("%.1f", magnification * 100) + " %"});
    }
    return;
  }
  if (mm < kSmallestGeneralModuleMm - 1e-9) {
    warnings.push_back({Warning::Kind::XDimensionOutOfRange,
                        "X = " + got +
                            " is below 0.191 mm (7.5 mil), the smallest module general-purpose " +
                            "scanners are specified for"});
  }
}

}  // namespace

Sizing sizingOf(Symbology symbology, const Options& o, std::vector<Warning>& warnings) {
  const bool linear = symbology != Symbology::PDF417;
  if (!o.xDimension) {
    const int scale = o.scale != 0 ? o.scale : (linear ? 2 : 1);
    return {o.dpi, scale, o.dpi, static_cast<int>(moduleWidth(symbology, o.dpi)) * scale};
  }
  const double x = *o.xDimension;
  if (!std::isfinite(o.printerDpi) || o.printerDpi < limits::kDpi.least ||
      o.printerDpi > limits::kDpi.most) {
    badOption("the printer's resolution must lie between " + std::to_string(limits::kDpi.least) +
              " and " + std::to_string(limits::kDpi.most) + " dots per inch");
  }
  if (!std::isfinite(x) || x <= 0) badOption("the X-dimension must be a positive length");
  const double exact = x * o.printerDpi / kMmPerInch;
  if (exact < 1 - 1e-9) {
    badOption("an X-dimension of " + format("%g", x) + " mm is " + format("%.2f", exact) +
              " dots at " + format("%g", o.printerDpi) + " dpi: a module needs at least one dot (" +
              format("%.3f", kMmPerInch / o.printerDpi) + " mm)");
  }
  const double rounded = std::max(1.0, std::nearbyint(exact));
  // PDF417's module is what its font paints at the picture box's resolution: 20 points, 120 of
  // 1600 units per em, that is a 48th of the resolution, drawn at scale 1.
  const int most = linear ? limits::kScale.most : 256;
  if (rounded > most) {
    badOption("an X-dimension of " + format("%g", x) + " mm is " + format("%.0f", rounded) +
              " dots at " + format("%g", o.printerDpi) + " dpi: at most " + std::to_string(most) +
              " dots");
  }
  const int dots = static_cast<int>(rounded);
  warnOutOfRange(symbology, dots, o.printerDpi, warnings);
  if (linear) {
    const double dpi = o.printerDpi / dots;
    return {dpi, dots, dpi, dots};
  }
  double dpi = 48.0 * dots;
  // The font's em is whole 1/64 pixels of a single-precision twips factor: step off a value
  // that rounds the other way.
  for (double step : {0.0, 1.0, -1.0, 2.0, -2.0}) {
    if (static_cast<int>(moduleWidth(symbology, 48.0 * dots + step)) == dots) {
      dpi = 48.0 * dots + step;
      break;
    }
  }
  return {dpi, 1, o.printerDpi, dots};
}

}  // namespace halvorin::api
