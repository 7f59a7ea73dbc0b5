// Every symbology at the resolutions printers and screens use, at every scale a host is likely
// to ask for, captions on and off: each PNG (read back from its bytes with libpng) and each SVG
// (rendered by rsvg-convert at the image's size) reads back exactly with zxing-cpp. One test
// per resolution and scale, so that the grid runs in parallel.
#include <gtest/gtest.h>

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
