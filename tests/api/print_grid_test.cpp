// Every symbology the facade draws, with its options (add-ons, bearer bars, the check character),
// at the resolutions printers and screens use and every scale a host is likely to ask for,
// captions on and off: each PNG (read back from its bytes with libpng) and each SVG (rendered by
// rsvg-convert at the image's size) reads back exactly, text and symbology, with zxing-cpp and
// with zbar, each looking for all the symbologies it knows at once as a scanner does; and PDF417
// has its quiet zone of two modules on every side. One test per resolution and scale, so that
// the grid runs in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "halvorin/halvorin.h"
#include "readers.h"

namespace halvorin {
namespace {

using testing::Reading;

struct Symbol {
  Symbology symbology;
  std::string text;  // UTF-8
  Reading zxing;
  std::optional<Reading> zbar;  // none: zbar does not read the symbology
  Options options = {};         // its add-on, bearer frame or check character
  // Why zbar does not read it with modules of one device pixel (its edge detector needs more for
  // some runs of narrow bars and spaces); null: it does. A peer's drawing of the same data at
  // that size does not read either.
  const char* zbarAtOnePixel = nullptr;
};

constexpr const char* kZbarNarrowRuns =
    "zbar does not read UPC-A 036000291452 at one device pixel a module (nor a peer's drawing of "
    "it), though it reads other UPC-A numbers there";

// PDF417 in each of its compactions (text, numeric, byte), long enough for several columns;
// every linear symbology once, and again with each of its options.
const Symbol kSymbols[] = {
    {Symbology::PDF417, "Seat 14C, gate 3", {"PDF417", "Seat 14C, gate 3"}, std::nullopt},
    {Symbology::PDF417,
     "0417202612240000123456789012345678",
     {"PDF417", "0417202612240000123456789012345678"},
     std::nullopt},
    {Symbology::PDF417,
     "M\xC3\xBCller & Co. \xC2\xA7"
     "3: 1.234,56 \xE2\x82\xAC; ok",
     {"PDF417",
      "M\xC3\xBCller & Co. \xC2\xA7"
      "3: 1.234,56 \xE2\x82\xAC; ok"},
     std::nullopt},
    {Symbology::Code128, "AB12cd", {"Code128", "AB12cd"}, Reading{"CODE-128", "AB12cd"}},
    {Symbology::Code39, "CODE-39", {"Code39", "CODE-39"}, Reading{"CODE-39", "CODE-39"}},
    {Symbology::Code39,
     "CODE-39",
     {"Code39", "CODE-39P"},
     Reading{"CODE-39", "CODE-39P"},
     {.checkCharacter = true}},
    {Symbology::EAN13,
     "400638133393",
     {"EAN-13", "4006381333931"},
     Reading{"EAN-13", "4006381333931"}},
    {Symbology::EAN13,
     "400638133393",
     {"EAN-13", "4006381333931 12"},
     Reading{"COMPOSITE", "400638133393112"},
     {.addOn = "12"}},
    {Symbology::EAN13,
     "400638133393",
     {"EAN-13", "4006381333931 54321"},
     Reading{"COMPOSITE", "400638133393154321"},
     {.addOn = "54321"}},
    {Symbology::EAN8, "9638507", {"EAN-8", "96385074"}, Reading{"EAN-8", "96385074"}},
    {Symbology::UPCA,
     "03600029145",
     {"UPC-A", "036000291452"},
     Reading{"UPC-A", "036000291452"},
     {},
     kZbarNarrowRuns},
    {Symbology::UPCA,
     "036000291452",
     {"UPC-A", "036000291452 12"},
     Reading{"COMPOSITE", "03600029145212"},
     {.addOn = "12"},
     kZbarNarrowRuns},
    {Symbology::UPCA, "01234567890", {"UPC-A", "012345678905"}, Reading{"UPC-A", "012345678905"}},
    {Symbology::UPCE, "0123456", {"UPC-E", "01234565"}, Reading{"UPC-E", "01234565"}},
    {Symbology::UPCE,
     "01234565",
     {"UPC-E", "01234565 54321"},
     Reading{"COMPOSITE", "0123456554321"},
     {.addOn = "54321"}},
    {Symbology::ISBN,
     "978-3-16-148410-0",
     {"EAN-13", "9783161484100"},
     Reading{"ISBN-13", "9783161484100"}},
    {Symbology::ISBN,
     "0-306-40615-2",
     {"EAN-13", "9780306406157 51234"},
     Reading{"COMPOSITE", "978030640615751234"},
     {.addOn = "51234"}},
    {Symbology::GS1_128,
     "(01)09521234543213(10)ABC123",
     {"Code128", "]C1010952123454321310ABC123"},
     Reading{"CODE-128", "]C1010952123454321310ABC123"}},
    {Symbology::GS1_128,
     "(10)AB1(01)09521234543213",
     {"Code128",
      "]C110AB1\x1d"
      "0109521234543213"},
     Reading{"CODE-128",
             "]C110AB1\x1d"
             "0109521234543213"}},
    {Symbology::SSCC18,
     "10614141000041239",
     {"Code128", "]C100106141410000412393"},
     Reading{"CODE-128", "]C100106141410000412393"}},
    {Symbology::ITF14,
     "1540014128876",
     {"ITF", "15400141288763"},
     Reading{"I2/5", "15400141288763"}},
    {Symbology::ITF14,
     "1540014128876",
     {"ITF", "15400141288763"},
     Reading{"I2/5", "15400141288763"},
     {.bearerFrame = false}},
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

std::string listed(const std::vector<Reading>& readings) {
  if (readings.empty()) return "nothing";
  std::ostringstream out;
  for (std::size_t i = 0; i < readings.size(); ++i) out << (i ? ", " : "") << readings[i];
  return out.str();
}

// What is wrong with one drawing's PNG and SVG; empty when both read back exactly.
std::string faultsOf(const Symbol& s, bool caption, const Cell& cell) {
  const Options& o = s.options;
  std::string what = std::string(nameOf(s.symbology)) + " \"" + s.text + "\"";
  if (o.addOn) what += " + " + std::string(o.addOn);
  if (!o.bearerFrame) what += " without a bearer frame";
  if (o.checkCharacter) what += " with its check character";
  if (caption) what += " with caption";
  Options options = o;
  options.caption = caption;
  options.scale = cell.scale;
  options.dpi = cell.dpi;
  const Image image = draw(s.symbology, s.text, options);
  std::string faults;
  const auto check = [&](const std::optional<testing::GreyPixels>& pixels, const char* format) {
    if (!pixels) {
      faults += what + ": the " + format + " cannot be read\n";
      return;
    }
    const std::optional<Reading> zxing = testing::zxingReadAny(*pixels);
    if (zxing != s.zxing) {
      faults += what + ": zxing-cpp reads " + (zxing ? listed({*zxing}) : "nothing") + " in its " +
                format + "\n";
    }
    if (!s.zbar || (image.moduleDots() == 1 && s.zbarAtOnePixel)) return;
    const std::vector<Reading> zbar = testing::zbarReadAll(*pixels);
    if (zbar != std::vector<Reading>{*s.zbar}) {
      faults += what + ": zbar reads " + listed(zbar) + " in its " + format + "\n";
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
