#include "api/legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "image/framing.h"
#include "image/pixel_rows.h"

namespace halvorin::api {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A decoder confirms a row of bars by reading it again on another row.
constexpr int kMinimumDeviceRows = 2;
// Bars shorter than this share of the symbol's width can only be crossed by a scan line held
// within three degrees of straight: no hand-held scanner does that.
constexpr double kMinimumHeightPerWidth = 0.05;

std::string number(double value, const char* format) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::optional<std::string> linearBars(Symbology symbology, const picturebox::Picture& drawn,
                                      double barPixels, double dpi) {
  // Each bar is a line from the top row to the bar height, both ends drawn (rounded as the box
  // rounds), cut by the surface's edges.
  const bool ean = symbology == Symbology::EAN13 || symbology == Symbology::EAN8;
  const double top = ean ? 10 : 5;
  if (barPixels <= top)
    return "the bar height leaves the bars no height: no scanner reads the symbol";
  const picturebox::PictureGeometry& g = drawn.geometry();
  const double first = std::max(0.0, top);
  const double last = std::min(std::nearbyint(barPixels), static_cast<double>(g.surfaceHeight) - 1);
  const double rows = std::max(0.0, last - first + 1);
  const double deviceRows = rows * g.scale;
  if (deviceRows >= kMinimumDeviceRows && rows >= kMinimumHeightPerWidth * g.surfaceWidth) {
    return std::nullopt;
  }
  const std::string bars = "the bars are " + number(deviceRows, "%.0f") +
                           (deviceRows == 1 ? " device pixel (" : " device pixels (") +
                           number(rows / dpi, "%.3g") + " in) high";
  if (deviceRows < kMinimumDeviceRows) return bars + ": no scanner reads the symbol";
  return bars + " on a symbol " + number(static_cast<double>(g.surfaceWidth) / dpi, "%.3g") +
         " in wide: no scanner's line crosses every bar; raise the bar height";
}

// The widths of the first `most` runs of ink and white along a device row, from its first ink
// on.
std::vector<int> runsOf(const picturebox::Picture& drawn, int y, std::size_t most) {
  const picturebox::PictureRows& rows = drawn.rows();
  const std::uint32_t* row = nullptr;
  for (std::size_t i = 0; i < rows.bands().size(); ++i) {
    if (y >= rows.bands()[i].top && y < rows.bottomOf(i)) row = rows.bands()[i].row.data();
  }
  std::vector<int> runs;
  if (!row) return runs;
  int x = 0;
  const int w = drawn.width();
  while (x < w && row[x] == kWhite) ++x;
  runs.reserve(most);
  while (x < w && runs.size() < most) {
    const bool ink = row[x] != kWhite;
    int end = x;
    while (end < w && (row[end] != kWhite) == ink) ++end;
    runs.push_back(end - x);
    x = end;
  }
  return runs;
}

// A PDF417 row starts with its start pattern: a bar of 8 modules, then a space, bar, space, bar,
// space and bar of one module each. The pattern as drawn says what a module came out at.
std::optional<std::string> pdf417Modules(const picturebox::Picture& drawn,
                                         const std::optional<picturebox::SurfaceRect>& ink,
                                         double rowPixels, double dpi) {
  const auto unreadable = [dpi] {
    return "at " + number(dpi, "%.0f") +
           " dpi the symbol's modules come out at less than a device pixel each: no reader reads "
           "it; raise the resolution or the scale";
  };
  const picturebox::PictureGeometry& g = drawn.geometry();
  if (rowPixels * g.scale < 1) {
    return "at " + number(dpi, "%.0f") +
           " dpi the symbol's rows come out less than a device pixel high, each printed over the "
           "last: no reader reads it; raise the resolution or the scale";
  }
  if (!ink) return unreadable();
  const int middle = g.originY + (ink->top + ink->bottom) * g.scale / 2;
  const std::vector<int> runs = runsOf(drawn, middle, 8);
  if (runs.size() < 8) return unreadable();
  const double module = runs[0] / 8.0;
  for (int i = 1; i <= 6; ++i) {
    if (module < 1 || runs[i] < module / 2 || runs[i] > module * 2) return unreadable();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> whyUnreadable(Symbology symbology, const picturebox::Picture& drawn,
                                         const std::optional<picturebox::SurfaceRect>& ink,
                                         double barPixels, double rowPixels, double dpi) {
  if (symbology == Symbology::PDF417) return pdf417Modules(drawn, ink, rowPixels, dpi);
  return linearBars(symbology, drawn, barPixels, dpi);
}

}  // namespace halvorin::api
