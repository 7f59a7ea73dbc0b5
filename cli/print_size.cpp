#include "cli/print_size.h"

#include <cstdio>

namespace halvorin::cli {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kEanNominalModuleMm = 0.330;

}  // namespace

std::string printSizeLine(const std::string& written, const Image& image, Symbology symbology) {
  const double dpi = image.dpi();
  const double moduleMm = image.moduleDots() * kMmPerInch / dpi;
  char line[256];
  std::snprintf(line, sizeof line, "wrote %s: %.2f x %.2f mm at %g dpi, X = %d %s = %.3f mm",
                written.c_str(), image.width() * kMmPerInch / dpi,
                image.height() * kMmPerInch / dpi, dpi, image.moduleDots(),
                image.moduleDots() == 1 ? "dot" : "dots", moduleMm);
  std::string text = line;
  if (symbology == Symbology::EAN13 || symbology == Symbology::EAN8) {
    std::snprintf(line, sizeof line, " (%.1f %%)", moduleMm / kEanNominalModuleMm * 100);
    text += line;
  }
  return text;
}

}  // namespace halvorin::cli
