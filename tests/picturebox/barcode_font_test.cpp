// The barcode font "Code PDF417" at any resolution, size and scale: every module is the same
// whole number of device pixels, the bars fill their line so that rows tile, and TextWidth and
// TextHeight answer exactly what is painted, so a box sized from them holds the symbol.
#include <cmath>

#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

// "+" is the left quiet zone and the start pattern less its last module, "b" the bits 00111,
// "*" a space and a bar.
constexpr std::string_view kRowModules =
    "001111111101010100"
    "00111"
    "01";
constexpr std::u16string_view kTwoRows = u"+b*\r\n+b*";

struct Case {
  double dpi;
  std::int16_t points;
  int scale;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.points << " pt at " << c.dpi << " dpi x " << c.scale;
}

std::string widen(std::string_view modules, int pixelsPerModule) {
  std::string out;
  for (char c : modules) {
    out.append(static_cast<std::size_t>(pixelsPerModule), c == '1' ? '#' : '.');
  }
  return out;
}

class BarcodeFont : public ::testing::TestWithParam<Case> {};

TEST_P(BarcodeFont, ModulesAreWholeAndEqualAndRowsTileAsMeasured) {
  const Case c = GetParam();
  const auto twipsPerPixel = static_cast<float>(1440.0 / c.dpi);
  const ScreenFactors factors(twipsPerPixel, twipsPerPixel);
  Box box(PictureBoxOptions{.scale = c.scale});
  box.put(u"ScaleMode", std::int16_t{3});
  box.put(u"FontName", u"Code PDF417");
  box.put(u"FontSize", c.points);
  const double width = box.call(u"TextWidth", {Variant(kTwoRows)}).toDouble();
  const double height = box.call(u"TextHeight", {Variant(kTwoRows)}).toDouble();
  // As the library sizes the box for a symbol: the text and 10 pixels, first line 5 down.
  box.put(u"Width", (width + 10) * twipsPerPixel);
  box.put(u"Height", (height + 10) * twipsPerPixel);
  box.put(u"CurrentY", 5.0);
  box.call(u"Print", {Variant(kTwoRows)});

  // The module is a whole number of pixels, the nearest to the font's (120 of its 1600 units per
  // em, the em being a whole number of 1/64 pixel), and at least one.
  const double module = width / static_cast<double>(kRowModules.size());
  ASSERT_EQ(module, std::round(module));
  const double exact = c.points * c.dpi / 72.0 * 120.0 / 1600.0;
  EXPECT_LE(std::abs(module - exact), 0.5 + 1.0 / 64);
  EXPECT_GE(module, 1);
  const double lineHeight = height / 2;
  ASSERT_EQ(lineHeight, std::round(lineHeight));
  ASSERT_GT(lineHeight, 0);

  const auto picture = box.box().snapshot();
  const std::string row = widen(kRowModules, static_cast<int>(module) * c.scale);
  const auto top = 5 * c.scale;
  const auto bottom = static_cast<int>(5 + 2 * lineHeight) * c.scale;
  ASSERT_GE(picture->width(), static_cast<int>(row.size()));
  for (int y = 0; y < picture->height(); ++y) {
    std::string drawn;
    for (int x = 0; x < picture->width(); ++x) drawn += picture->pixel(x, y) == 0 ? '#' : '.';
    const std::string expected =
        (y >= top && y < bottom ? row : std::string(row.size(), '.')) +
        std::string(static_cast<std::size_t>(picture->width()) - row.size(), '.');
    ASSERT_EQ(drawn, expected) << "device row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(ResolutionsSizesAndScales, BarcodeFont,
                         ::testing::Values(Case{96, 20, 1}, Case{96, 20, 3}, Case{72, 20, 1},
                                           Case{72, 20, 2}, Case{120, 20, 2}, Case{150, 20, 4},
                                           Case{203, 20, 1}, Case{203, 20, 3}, Case{300, 20, 2},
                                           Case{600, 20, 1}, Case{600, 10, 4}, Case{96, 7, 2},
                                           Case{96, 5, 1}, Case{37, 20, 5}),
                         [](const ::testing::TestParamInfo<Case>& cell) {
                           return std::to_string(static_cast<int>(cell.param.dpi)) + "dpi" +
                                  std::to_string(cell.param.points) + "ptScale" +
                                  std::to_string(cell.param.scale);
                         });

// A host's row height: each line that many modules high, measured, painted and recorded alike.
TEST(BarcodeFontRowHeight, IsTheLineInModulesForRasterAndVectors) {
  const ScreenFactors factors(15, 15);  // 96 dpi: a module of 2 pixels at 20 points
  for (const int rows : {1, 3, 7}) {
    SCOPED_TRACE(std::to_string(rows) + " modules a row");
    Box box(PictureBoxOptions{.scale = 2, .recordVectors = true, .moduleRowHeight = rows});
    box.put(u"ScaleMode", std::int16_t{3});
    box.put(u"FontName", u"Code PDF417");
    box.put(u"FontSize", std::int16_t{20});
    const double height = box.call(u"TextHeight", {Variant(kTwoRows)}).toDouble();
    EXPECT_EQ(height, 2.0 * rows * 2);
    box.put(u"Width", 60.0 * 15);
    box.put(u"Height", (height + 10) * 15);
    box.put(u"CurrentY", 5.0);
    box.call(u"Print", {Variant(kTwoRows)});
    EXPECT_EQ(box.get(u"CurrentY").toDouble(), 5 + height);
    const auto picture = box.box().snapshot();
    // The start pattern's bar: dark from the first row's top to the second's bottom.
    const int x = 2 * 2 * 2;  // after the two modules of quiet zone, in device pixels
    for (int y = 0; y < picture->height(); ++y) {
      const bool dark = y >= 5 * 2 && y < (5 + static_cast<int>(height)) * 2;
      ASSERT_EQ(picture->pixel(x, y) == 0, dark) << "device row " << y;
    }
    ASSERT_TRUE(picture->vectors());
    for (const VectorElement& e : picture->vectors()->elements) {
      if (e.kind == VectorElement::Kind::Rectangle && e.pixel == 0) {
        EXPECT_EQ(e.height, rows * 2.0);  // a row's bar, in surface pixels
      }
    }
  }
  EXPECT_EQ(errorOf([] { PictureBox(PictureBoxOptions{.moduleRowHeight = kMaxModuleRows + 1}); }),
            5);
}

}  // namespace
}  // namespace halvorin::picturebox::testing
