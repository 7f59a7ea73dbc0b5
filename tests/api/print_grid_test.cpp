// Every symbology at the resolutions printers and screens use, at every scale a host is likely
// to ask for, captions on and off: each PNG (read back from its bytes with libpng) and each SVG
// (rendered by rsvg-convert at the image's size) reads back exactly with zxing-cpp, and PDF417
// has its quiet zone of two modules on every side. One test
// per resolution and scale, so that the grid runs in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "api/read_back.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/text.h"
#include "readers.h"

namespace halvorin {
namespace {

struct Symbol {
  Symbology symbology;
  std::string text;  // UTF-8
};

// PDF417 in each of its compactions (text, numeric, byte), long enough for several columns;
// the linear codes once each.
const Symbol kSymbols[] = {
    {Symbology::PDF417, "Seat 14C, gate 3"},
    {Symbology::PDF417, "0417202612240000123456789012345678"},
    {Symbology::PDF417,
     "M\xC3\xBCller & Co. \xC2\xA7"
     "3: 1.234,56 \xE2\x82\xAC; ok"},
    {Symbology::Code128, "AB12cd"},
    {Symbology::Code39, "CODE-39"},
    {Symbology::EAN13, "400638133393"},
    {Symbology::EAN8, "9638507"},
};

struct Cell {
  double dpi;
  int scale;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << c.dpi << " dpi x " << c.scale;
}

std::vector<Cell> grid() {
  std::vector<Cell> cells;
  for (const double dpi : {72.0, 96.0, 120.0, 150.0, 200.0, 203.0, 300.0, 600.0}) {
    for (int scale = 1; scale <= 4; ++scale) cells.push_back({dpi, scale});
  }
  return cells;
}

// What is wrong with the white around a PDF417 symbol: less than two of its modules on a side
// (the module measured on the start pattern's first bar, eight modules wide).
std::string quietZoneFaults(const Image& image) {
  const int width = image.width();
  const int height = image.height();
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (image.pixel(x, y) != 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (left >= right) return "no ink";
  int bar = 0;
  while (left + bar < width && image.pixel(left + bar, top) == 0) ++bar;
  if (bar % 8 != 0) return "a start bar of " + std::to_string(bar) + " pixels";
  const int quiet = 2 * (bar / 8);
  if (left < quiet || top < quiet || width - right < quiet || height - bottom < quiet) {
    return "white of " + std::to_string(left) + ", " + std::to_string(top) + ", " +
           std::to_string(width - right) + ", " + std::to_string(height - bottom) +
           " pixels around it, less than " + std::to_string(quiet);
  }
  return "";
}

// What is wrong with one drawing's PNG and SVG; empty when both read back exactly.
std::string faultsOf(const Symbol& s, bool caption, const Cell& cell) {
  const std::string what =
      std::string(nameOf(s.symbology)) + " \"" + s.text + "\"" + (caption ? " with caption" : "");
  const Image image =
      draw(s.symbology, s.text, {.caption = caption, .scale = cell.scale, .dpi = cell.dpi});
  const std::string expected = api::expectedReading(s.symbology, runtime::fromUtf8(s.text), false);
  std::string faults;
  const auto check = [&](const std::optional<testing::GreyPixels>& pixels, const char* format) {
    if (!pixels) {
      faults += what + ": the " + format + " cannot be read\n";
      return;
    }
    const std::optional<std::string> read = testing::zxingRead(*pixels, s.symbology);
    if (read != expected) {
      faults +=
          what + ": its " + format + " reads " + (read ? "\"" + *read + "\"" : "nothing") + "\n";
    }
  };
  if (s.symbology == Symbology::PDF417) {
    if (const std::string fault = quietZoneFaults(image); !fault.empty()) {
      faults += what + ": " + fault + "\n";
    }
  }
  check(testing::readPng(image.png()), "PNG");
  check(testing::renderSvg(image.svg(), image.width(), image.height()), "SVG");
  return faults;
}

class PrintGrid : public ::testing::TestWithParam<Cell> {};

TEST_P(PrintGrid, EveryPngAndSvgReadsBackExactly) {
  const Cell cell = GetParam();
  // The drawings of one cell share its resolution: they run side by side.
  std::vector<std::future<std::string>> checks;
  for (const Symbol& s : kSymbols) {
    for (const bool caption : {false, true}) {
      if (caption && s.symbology == Symbology::PDF417) continue;  // PDF417 has no caption
      checks.push_back(std::async(std::launch::async, faultsOf, s, caption, cell));
    }
  }
  std::string faults;
  for (auto& check : checks) faults += check.get();
  EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(ResolutionsAndScales, PrintGrid, ::testing::ValuesIn(grid()),
                         [](const ::testing::TestParamInfo<Cell>& cell) {
                           return std::to_string(static_cast<int>(cell.param.dpi)) + "dpiScale" +
                                  std::to_string(cell.param.scale);
                         });

}  // namespace
}  // namespace halvorin
