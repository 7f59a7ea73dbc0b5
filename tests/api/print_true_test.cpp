// Symbols sized for a printer: every symbology at the common label printers' resolutions and
// X-dimensions. The module is a whole number of dots and every bar and space a multiple of it;
// the PNG states the printer's resolution; the quiet zones are exactly the standard's, measured
// from the bars; the bars are the height asked to the dot; and the decoders read it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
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
  std::string text;
  int left;  // quiet zone, modules, from the bars (ITF-14's frame: from the frame)
  int right;
  Reading zxing;
  std::optional<Reading> zbar;  // none: zbar does not read the symbology
  Options options = {};         // its add-on or bearer frame
};

const Symbol kSymbols[] = {
    {Symbology::Code128, "AB12cd", 10, 10, {"Code128", "AB12cd"}, Reading{"CODE-128", "AB12cd"}},
    {Symbology::Code39, "CODE-39", 10, 10, {"Code39", "CODE-39"}, Reading{"CODE-39", "CODE-39"}},
    {Symbology::EAN13,
     "400638133393",
     11,
     7,
     {"EAN-13", "4006381333931"},
     Reading{"EAN-13", "4006381333931"}},
    {Symbology::EAN8, "9638507", 7, 7, {"EAN-8", "96385074"}, Reading{"EAN-8", "96385074"}},
    {Symbology::PDF417, "Seat 14C, gate 3", 2, 2, {"PDF417", "Seat 14C, gate 3"}, std::nullopt},
    {Symbology::UPCA,
     "03600029145",
     9,
     9,
     {"UPC-A", "036000291452"},
     Reading{"UPC-A", "036000291452"}},
    // The add-on's quiet zone is 5 modules after its last bar.
    {Symbology::UPCA,
     "03600029145",
     9,
     5,
     {"UPC-A", "036000291452 12"},
     Reading{"COMPOSITE", "03600029145212"},
     {.addOn = "12"}},
    {Symbology::UPCE, "0123456", 9, 7, {"UPC-E", "01234565"}, Reading{"UPC-E", "01234565"}},
    {Symbology::ISBN,
     "978-3-16-148410-0",
     11,
     7,
     {"EAN-13", "9783161484100"},
     Reading{"ISBN-13", "9783161484100"}},
    {Symbology::EAN13,
     "400638133393",
     11,
     5,
     {"EAN-13", "4006381333931 54321"},
     Reading{"COMPOSITE", "400638133393154321"},
     {.addOn = "54321"}},
    {Symbology::GS1_128,
     "(01)09521234543213(10)ABC123",
     10,
     10,
     {"Code128", "]C1010952123454321310ABC123"},
     Reading{"CODE-128", "]C1010952123454321310ABC123"}},
    {Symbology::SSCC18,
     "10614141000041239",
     10,
     10,
     {"Code128", "]C100106141410000412393"},
     Reading{"CODE-128", "]C100106141410000412393"}},
    // A bearer frame is the symbol's edge: two modules of white around it, the quiet zones
    // inside.
    {Symbology::ITF14,
     "1540014128876",
     2,
     2,
     {"ITF", "15400141288763"},
     Reading{"I2/5", "15400141288763"}},
    {Symbology::ITF14,
     "1540014128876",
     10,
     10,
     {"ITF", "15400141288763"},
     Reading{"I2/5", "15400141288763"},
     {.bearerFrame = false}},
};

std::ostream& operator<<(std::ostream& out, const Symbol& s) {
  out << nameOf(s.symbology) << " " << s.text;
  if (s.options.addOn) out << " + " << s.options.addOn;
  if (!s.options.bearerFrame) out << " without a bearer frame";
  return out;
}

bool isEanFamily(Symbology symbology) {
  return symbology == Symbology::EAN13 || symbology == Symbology::EAN8 ||
         symbology == Symbology::UPCA || symbology == Symbology::UPCE ||
         symbology == Symbology::ISBN;
}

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

bool sameRow(const testing::GreyPixels& p, int y1, int y2) {
  for (int x = 0; x < p.width; ++x) {
    if (black(p, x, y1) != black(p, x, y2)) return false;
  }
  return true;
}

// Any pixel of the row not white: a caption's smoothed edges are ink too.
bool inkIn(const testing::GreyPixels& p, int y) {
  for (int x = 0; x < p.width; ++x) {
    if (p.grey[y * p.width + x] != 255) return true;
  }
  return false;
}

// The middle row of the longest stretch of identical rows with ink: a row that crosses every bar
// (of the add-on too) and no text.
int barRow(const testing::GreyPixels& p) {
  int best = -1, bestLength = 0;
  for (int y = 0; y < p.height;) {
    int length = 1;
    while (y + length < p.height && sameRow(p, y, y + length)) ++length;
    if (inkIn(p, y) && length > bestLength) best = y + length / 2, bestLength = length;
    y += length;
  }
  return best;
}

// What is wrong with the symbol's geometry, one fault a line.
std::string geometryFaults(const testing::GreyPixels& p, const Symbol& s, int module,
                           int wantedBarRows) {
  std::ostringstream faults;
  int top = 0;
  while (top < p.height && !inkIn(p, top)) ++top;
  if (top == p.height) return "no ink\n";
  int bottom = p.height - 1;
  while (!inkIn(p, bottom)) --bottom;
  const bool pdf417 = s.symbology == Symbology::PDF417;
  // PDF417 along its first row; the linear codes across their bars.
  const int y = pdf417 ? top : barRow(p);
  int first = 0, last = p.width - 1;
  while (!black(p, first, y)) ++first;
  while (!black(p, last, y)) --last;
  if (first != s.left * module) faults << "left quiet zone " << first << " dots\n";
  if (p.width - 1 - last != s.right * module) {
    faults << "right quiet zone " << p.width - 1 - last << " dots\n";
  }
  // Every bar and space of the row a whole number of modules.
  for (int x = first; x <= last;) {
    int run = 0;
    const bool colour = black(p, x, y);
    while (x <= last && black(p, x, y) == colour) ++x, ++run;
    if (run % module != 0) faults << "a run of " << run << " dots at x " << x - run << "\n";
  }
  if (pdf417) {
    if (top != s.left * module) faults << "top quiet zone " << top << " dots\n";
    if (p.height - 1 - bottom != s.left * module) {
      faults << "bottom quiet zone " << p.height - 1 - bottom << " dots\n";
    }
    return faults.str();
  }
  // Two modules of white above and below, which nothing in the standards asks for.
  // (ISBN's line above its bars ends inside a picture-box pixel, which the frame rounds out to:
  // the white above it is two modules to the module, not to the dot.)
  const bool textOnTop = s.symbology == Symbology::ISBN;
  const bool topRight = textOnTop ? top >= 2 * module && top < 3 * module : top == 2 * module;
  if (!topRight || p.height - 1 - bottom != 2 * module) {
    faults << "white above " << top << " and below " << p.height - 1 - bottom << " dots\n";
  }
  // The bars' heights, each bar's black column through the bar row: most bars are the height
  // asked (ITF-14's with its bearer bars of 5 modules above and below them); of EAN and UPC at
  // least the two outer guard bars 5 modules longer (a caption's digit may touch the others).
  std::map<int, int> heights;  // dots: columns
  for (int x = first; x <= last; ++x) {
    if (!black(p, x, y)) continue;
    int from = y, to = y;
    while (from > 0 && black(p, x, from - 1)) --from;
    while (to + 1 < p.height && black(p, x, to + 1)) ++to;
    ++heights[to - from + 1];
  }
  const int mostBars =
      std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  const int bearers = s.symbology == Symbology::ITF14 ? 2 * 5 * module : 0;
  if (mostBars != wantedBarRows + bearers) faults << "bars " << mostBars << " dots high\n";
  if (isEanFamily(s.symbology) && heights[mostBars + 5 * module] < 2 * module) {
    faults << "no guard bars " << mostBars + 5 * module << " dots high\n";
  }
  return faults.str();
}

// What is wrong with what the decoders read, one fault a line.
std::string readingFaults(const testing::GreyPixels& pixels, const Symbol& s) {
  std::ostringstream faults;
  const std::optional<Reading> zxing = testing::zxingReadAny(pixels);
  if (zxing != s.zxing) {
    faults << "zxing-cpp reads ";
    if (zxing)
      faults << *zxing;
    else
      faults << "nothing";
    faults << "\n";
  }
  if (s.zbar) {
    const std::vector<Reading> zbar = testing::zbarReadAll(pixels);
    if (zbar != std::vector<Reading>{*s.zbar}) {
      faults << "zbar reads";
      for (const Reading& r : zbar) faults << " " << r;
      faults << "\n";
    }
  }
  return faults.str();
}

class PrintTrue : public ::testing::TestWithParam<Cell> {};

TEST_P(PrintTrue, WholeDotsExactQuietZonesAndBarsThatRead) {
  const Cell cell = GetParam();
  const int module = std::max(1, static_cast<int>(std::lround(cell.xMm * cell.printerDpi / 25.4)));
  constexpr double kBarInches = 15 / 25.4;
  for (const Symbol& s : kSymbols) {
    const bool linear = s.symbology != Symbology::PDF417;
    const bool ean = isEanFamily(s.symbology);
    Options options = s.options;
    options.caption = linear;
    options.xDimension = cell.xMm;
    options.printerDpi = cell.printerDpi;
    // EAN and UPC at their standard's height for the magnification, the others at 15 mm.
    if (linear && !ean) options.barHeight = kBarInches;
    const int wantedRows = static_cast<int>(ean ? std::lround(22.85 / 0.330 * module)
                                                : std::lround(kBarInches * cell.printerDpi));
    const Image image = draw(s.symbology, s.text, options);
    SCOPED_TRACE(::testing::PrintToString(s));
    EXPECT_EQ(image.moduleDots(), module);
    EXPECT_EQ(image.dpi(), cell.printerDpi);
    EXPECT_EQ(statedPixelsPerMetre(image.png()),
              static_cast<std::uint32_t>(std::lround(cell.printerDpi / 0.0254)));
    const testing::GreyPixels pixels = testing::greyOf(image);
    EXPECT_EQ(geometryFaults(pixels, s, module, wantedRows), "");
    EXPECT_EQ(readingFaults(pixels, s), "");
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
        Options options = s.options;
        options.caption = true;
        options.scale = scale;
        options.barHeight = 0.5;
        options.dpi = dpi;
        const Image image = draw(s.symbology, s.text, options);
        SCOPED_TRACE(::testing::PrintToString(s) + " at " + std::to_string(dpi) + " x " +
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
    SCOPED_TRACE(::testing::PrintToString(s));
    Options options = s.options;
    options.quietZone = QuietZone::none();
    const Image none = draw(s.symbology, s.text, options);
    const testing::GreyPixels p = testing::greyOf(none);
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < p.height; ++y) left |= black(p, 0, y), right |= black(p, p.width - 1, y);
    for (int x = 0; x < p.width; ++x) top |= black(p, x, 0), bottom |= black(p, x, p.height - 1);
    EXPECT_TRUE(left && right && top && bottom);
    options.quietZone = QuietZone::modules(3);
    const Image three = draw(s.symbology, s.text, options);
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
