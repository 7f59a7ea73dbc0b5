// Symbols sized for a printer: every symbology at the common label printers' resolutions and
// X-dimensions. The module is a whole number of dots and every bar and space a multiple of it;
// the PNG states the printer's resolution; the quiet zones are exactly the standard's, measured
// from the bars; the bars are the height asked to the dot; and the decoders read it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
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
  std::string text;
  int left;  // quiet zone, modules
  int right;
};

const Symbol kSymbols[] = {
    {Symbology::Code128, "AB12cd", 10, 10},        {Symbology::Code39, "CODE-39", 10, 10},
    {Symbology::EAN13, "400638133393", 11, 7},     {Symbology::EAN8, "9638507", 7, 7},
    {Symbology::PDF417, "Seat 14C, gate 3", 2, 2},
};

struct Cell {
  double printerDpi;
  double xMm;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << c.xMm << " mm at " << c.printerDpi << " dpi";
}

// The pixels per metre a PNG's pHYs chunk states across, or nothing.
std::optional<std::uint32_t> statedPixelsPerMetre(const std::vector<std::uint8_t>& png) {
  for (std::size_t i = 8; i + 12 <= png.size();) {
    const std::uint32_t length = (std::uint32_t{png[i]} << 24) | (std::uint32_t{png[i + 1]} << 16) |
                                 (std::uint32_t{png[i + 2]} << 8) | png[i + 3];
    if (std::string(png.begin() + i + 4, png.begin() + i + 8) == "pHYs") {
      const std::size_t d = i + 8;
      return (std::uint32_t{png[d]} << 24) | (std::uint32_t{png[d + 1]} << 16) |
             (std::uint32_t{png[d + 2]} << 8) | png[d + 3];
    }
    i += 12 + length;
  }
  return std::nullopt;
}

bool black(const testing::GreyPixels& p, int x, int y) { return p.grey[y * p.width + x] < 128; }

// What is wrong with the symbol's geometry, one fault a line.
std::string geometryFaults(const testing::GreyPixels& p, const Symbol& s, int module,
                           int wantedBarRows) {
  std::ostringstream faults;
  int top = 0;
  const auto inkIn = [&p](int y) {
    for (int x = 0; x < p.width; ++x) {
      if (black(p, x, y)) return true;
    }
    return false;
  };
  while (top < p.height && !inkIn(top)) ++top;
  if (top == p.height) return "no ink\n";
  int first = 0, last = p.width - 1;
  while (!black(p, first, top)) ++first;
  while (!black(p, last, top)) --last;
  if (first != s.left * module) faults << "left quiet zone " << first << " dots\n";
  if (p.width - 1 - last != s.right * module) {
    faults << "right quiet zone " << p.width - 1 - last << " dots\n";
  }
  // Every bar and space of the first row a whole number of modules.
  for (int x = first; x <= last;) {
    int run = 0;
    const bool colour = black(p, x, top);
    while (x <= last && black(p, x, top) == colour) ++x, ++run;
    if (run % module != 0) faults << "a run of " << run << " dots at x " << x - run << "\n";
  }
  if (s.symbology == Symbology::PDF417) {
    int bottom = p.height - 1;
    while (!inkIn(bottom)) --bottom;
    if (top != s.left * module) faults << "top quiet zone " << top << " dots\n";
    if (p.height - 1 - bottom != s.left * module) {
      faults << "bottom quiet zone " << p.height - 1 - bottom << " dots\n";
    }
    return faults.str();
  }
  // Two modules of white above and below, which nothing in the standards asks for.
  int bottom = p.height - 1;
  while (!inkIn(bottom)) --bottom;
  if (top != 2 * module || p.height - 1 - bottom != 2 * module) {
    faults << "white above " << top << " and below " << p.height - 1 - bottom << " dots\n";
  }
  int rows = 0;
  while (top + rows < p.height && black(p, last, top + rows)) ++rows;
  const bool ean = s.symbology == Symbology::EAN13 || s.symbology == Symbology::EAN8;
  if (rows != wantedBarRows + (ean ? 5 * module : 0)) faults << "bars " << rows << " dots high\n";
  return faults.str();
}

class PrintTrue : public ::testing::TestWithParam<Cell> {};

TEST_P(PrintTrue, WholeDotsExactQuietZonesAndBarsThatRead) {
  const Cell cell = GetParam();
  const int module = std::max(1, static_cast<int>(std::lround(cell.xMm * cell.printerDpi / 25.4)));
  constexpr double kBarInches = 15 / 25.4;
  for (const Symbol& s : kSymbols) {
    const bool linear = s.symbology != Symbology::PDF417;
    const bool ean = s.symbology == Symbology::EAN13 || s.symbology == Symbology::EAN8;
    Options options{.caption = linear, .xDimension = cell.xMm, .printerDpi = cell.printerDpi};
    // EAN at its standard's height for the magnification, the others at 15 mm.
    if (linear && !ean) options.barHeight = kBarInches;
    const int wantedRows = static_cast<int>(ean ? std::lround(22.85 / 0.330 * module)
                                                : std::lround(kBarInches * cell.printerDpi));
    const Image image = draw(s.symbology, s.text, options);
    SCOPED_TRACE(std::string(nameOf(s.symbology)));
    EXPECT_EQ(image.moduleDots(), module);
    EXPECT_EQ(image.dpi(), cell.printerDpi);
    EXPECT_EQ(statedPixelsPerMetre(image.png()),
              static_cast<std::uint32_t>(std::lround(cell.printerDpi / 0.0254)));
    const testing::GreyPixels pixels = testing::greyOf(image);
    EXPECT_EQ(geometryFaults(pixels, s, module, wantedRows), "");
    const std::string expected =
        api::expectedReading(s.symbology, runtime::fromUtf8(s.text), false);
    EXPECT_EQ(testing::zxingRead(pixels, s.symbology), expected);
    if (linear) {
      EXPECT_EQ(testing::zbarRead(pixels, s.symbology), expected);
    }
  }
}

std::vector<Cell> cells() {
  std::vector<Cell> all;
  for (const double dpi : {203.0, 300.0, 600.0}) {
    for (const double x : {0.25, 0.33, 0.5}) all.push_back({dpi, x});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Printers, PrintTrue, ::testing::ValuesIn(cells()));

// Without --x-dim the same rules hold at the picture box's resolution: the quiet zones exact
// and the bars the height asked, at screen and printer resolutions and any scale; the caption,
// in proportion to the module, never widens the symbol.
TEST(PrintTrue, QuietZonesAndBarHeightsHoldWithoutAnXDimension) {
  for (const double dpi : {72.0, 96.0, 203.0, 300.0, 600.0}) {
    for (const int scale : {1, 3}) {
      for (const Symbol& s : kSymbols) {
        if (s.symbology == Symbology::PDF417) continue;  // the print grid covers it
        const Options options{.caption = true, .scale = scale, .barHeight = 0.5, .dpi = dpi};
        const Image image = draw(s.symbology, s.text, options);
        SCOPED_TRACE(std::string(nameOf(s.symbology)) + " at " + std::to_string(dpi) + " x " +
                     std::to_string(scale));
        EXPECT_EQ(geometryFaults(testing::greyOf(image), s, scale,
                                 static_cast<int>(std::lround(0.5 * dpi * scale))),
                  "");
      }
    }
  }
}

// No quiet zone is the ink exactly; N modules are N on each side.
TEST(PrintTrue, QuietZoneNoneIsTheInkAndNModulesAreN) {
  for (const Symbol& s : kSymbols) {
    SCOPED_TRACE(std::string(nameOf(s.symbology)));
    const Image none = draw(s.symbology, s.text, {.quietZone = QuietZone::none()});
    const testing::GreyPixels p = testing::greyOf(none);
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < p.height; ++y) left |= black(p, 0, y), right |= black(p, p.width - 1, y);
    for (int x = 0; x < p.width; ++x) top |= black(p, x, 0), bottom |= black(p, x, p.height - 1);
    EXPECT_TRUE(left && right && top && bottom);
    const Image three = draw(s.symbology, s.text, {.quietZone = QuietZone::modules(3)});
    Symbol threeModules = s;
    threeModules.left = threeModules.right = 3;
    const int module = three.moduleDots();
    const std::string faults = geometryFaults(testing::greyOf(three), threeModules, module, 0);
    EXPECT_EQ(faults.find("quiet zone"), std::string::npos) << faults;
  }
}

// EAN's caption is in OCR-B, the others' in the sans, unless the host names a font.
TEST(PrintTrue, CaptionsAreInTheSymbologysFontUnlessOneIsNamed) {
  const auto pixelsOf = [](Symbology symbology, const char* text, const char* font) {
    const Image image = draw(symbology, text, {.caption = true, .captionFont = font});
    return std::vector<std::uint32_t>(image.pixels().begin(), image.pixels().end());
  };
  EXPECT_EQ(pixelsOf(Symbology::EAN13, "400638133393", nullptr),
            pixelsOf(Symbology::EAN13, "400638133393", "OCR B"));
  EXPECT_NE(pixelsOf(Symbology::EAN13, "400638133393", nullptr),
            pixelsOf(Symbology::EAN13, "400638133393", "DejaVu Sans"));
  EXPECT_EQ(pixelsOf(Symbology::Code128, "AB12cd", nullptr),
            pixelsOf(Symbology::Code128, "AB12cd", "DejaVu Sans"));
  EXPECT_NE(pixelsOf(Symbology::Code128, "AB12cd", nullptr),
            pixelsOf(Symbology::Code128, "AB12cd", "DejaVu Serif"));
}

}  // namespace
}  // namespace halvorin
