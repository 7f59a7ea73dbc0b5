// Print, TextWidth and TextHeight: lines at carriage return + line feed, the print position
// they leave, pure two-colour glyphs, and sizes in the scale unit.
#include <set>

#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

std::string widen(std::string_view pattern, int pixelsPerModule) {
  std::string out;
  for (char c : pattern)
    out.append(static_cast<std::size_t>(pixelsPerModule), c == '1' ? '#' : '.');
  return out;
}

double measure(Box& box, std::u16string_view member, std::u16string_view text) {
  return box.call(member, {Variant(text)}).toDouble();
}

// A white box in pixels, big enough for a few lines of the default font.
Box textBox() {
  Box box;
  box.sizePixels(120, 60);
  return box;
}

void printAt(Box& box, double x, double y, std::u16string_view text) {
  box.put(u"CurrentX", x);
  box.put(u"CurrentY", y);
  box.call(u"Print", {Variant(text)});
}

TEST(Print, EachLineBreakStartsTheNextLineAtTheLeftEdgeOneLineBelow) {
  Box multi = textBox();
  const double lineHeight = measure(multi, u"TextHeight", u"X");
  ASSERT_GT(lineHeight, 0);
  printAt(multi, 7, 3, u"Ab\r\ncd\r\nEf");

  Box single = textBox();
  printAt(single, 7, 3, u"Ab");
  printAt(single, 0, 3 + lineHeight, u"cd");
  printAt(single, 0, 3 + 2 * lineHeight, u"Ef");
  EXPECT_EQ(multi.art(), single.art());
  EXPECT_NE(multi.art(), textBox().art());  // something was drawn
}

TEST(Print, LeavesThePrintPositionAtTheStartOfTheNextLine) {
  struct Case {
    std::u16string text;
    int lines;
  };
  const Case cases[] = {{u"Ab", 1}, {u"Ab\r\ncd", 2}, {u"Ab\r\n", 2}, {u"", 1}, {u"\r\n\r\n", 3}};
  for (int scale : {3, 1}) {
    for (const Case& c : cases) {
      Box box = textBox();
      box.put(u"ScaleMode", static_cast<std::int16_t>(scale));
      const double lineHeight = measure(box, u"TextHeight", u"X");
      printAt(box, 7.5, 3.25, c.text);
      EXPECT_EQ(box.get(u"CurrentX"), Variant(0.0));
      EXPECT_EQ(box.get(u"CurrentY"), Variant(3.25 + c.lines * lineHeight));
      EXPECT_EQ(measure(box, u"TextHeight", c.text), c.lines * lineHeight);
    }
  }
}

TEST(Print, LoneCarriageReturnsAndLineFeedsAreNeitherDrawnNorAdvance) {
  Box withControls = textBox();
  Box plain = textBox();
  printAt(withControls, 2, 2, u"A\rB\nC\n\r");
  printAt(plain, 2, 2, u"ABC");
  EXPECT_EQ(withControls.art(), plain.art());
  EXPECT_EQ(withControls.get(u"CurrentY"), plain.get(u"CurrentY"));
  EXPECT_EQ(measure(withControls, u"TextWidth", u"A\rB\nC"), measure(plain, u"TextWidth", u"ABC"));
}

TEST(Print, DrawsOnlyInTheForeColourWithoutAntiAliasing) {
  Box box = textBox();
  box.put(u"BackColor", std::int32_t{0x00FF00});
  box.put(u"ForeColor", std::int32_t{0x0000FF});  // red in the host's byte order
  box.put(u"FontSize", std::int16_t{14});
  printAt(box, 1, 1, u"Quartz glyph & wave");
  const auto image = box.box().snapshot();
  const std::set<std::uint32_t> colours(image->pixels().begin(), image->pixels().end());
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0x00FF00, 0xFF0000}));
}

TEST(Print, ClipsTextThatRunsOffAnyEdge) {
  Box box;
  box.sizePixels(8, 4);
  box.put(u"FontSize", std::int16_t{20});
  for (double x : {-30.0, -5.0, 3.0, 1e300, -1e300}) {
    for (double y : {-20.0, -3.0, 2.0, 1e300}) printAt(box, x, y, u"WMW\r\nWMW");
  }
  EXPECT_EQ(box.box().snapshot()->pixels().size(), 32u);
}

TEST(TextSize, WidestLineAndAllLines) {
  Box box = textBox();
  const double line = measure(box, u"TextHeight", u"x");
  EXPECT_EQ(measure(box, u"TextWidth", u"ab\r\nabcd\r\nabc"), measure(box, u"TextWidth", u"abcd"));
  EXPECT_EQ(measure(box, u"TextHeight", u"ab\r\nabcd\r\nabc"), 3 * line);
  EXPECT_EQ(measure(box, u"TextWidth", u""), 0.0);
  EXPECT_EQ(measure(box, u"TextHeight", u""), line);
  // Whole-pixel advances and no kerning: widths add up.
  EXPECT_EQ(measure(box, u"TextWidth", u"AVAV"),
            2 * measure(box, u"TextWidth", u"A") + 2 * measure(box, u"TextWidth", u"V"));
  EXPECT_EQ(box.call(u"TextWidth", {u"x"}).type(), runtime::VarType::Single);
}

TEST(TextSize, IsInTheScaleUnit) {
  const ScreenFactors factors(15.0f, 12.0f);
  Box box = textBox();
  const double width = measure(box, u"TextWidth", u"Halvorin");
  const double height = measure(box, u"TextHeight", u"Halvorin");
  box.put(u"ScaleMode", std::int16_t{1});
  EXPECT_EQ(measure(box, u"TextWidth", u"Halvorin"), width * 15);
  EXPECT_EQ(measure(box, u"TextHeight", u"Halvorin"), height * 12);
}

// The barcode font's geometry pins down the pixel size: a letter is 600 units of 1600 per em
// wide and a line 480 units high, so at 20 pt on a 96 DPI screen a letter is 10 pixels wide
// and a line 8 high; the em follows points and the screen's factors.
TEST(TextSize, PixelSizeFollowsPointsAndScreenFactors) {
  struct Case {
    float twipsPerPixel;
    std::int16_t points;
    double letterWidth, lineHeight;
  };
  const Case cases[] = {{15, 20, 10, 8}, {15, 10, 5, 4}, {15, 30, 15, 12}, {7.5f, 20, 20, 16}};
  for (const Case& c : cases) {
    const ScreenFactors factors(c.twipsPerPixel, c.twipsPerPixel);
    Box box = textBox();
    box.put(u"FontName", u"Code PDF417");
    box.put(u"FontSize", c.points);
    EXPECT_EQ(measure(box, u"TextWidth", u"abc"), 3 * c.letterWidth) << c.points;
    EXPECT_EQ(measure(box, u"TextHeight", u"abc"), c.lineHeight) << c.points;
  }
}

TEST(Print, BarcodeFontRowsArePixelExactAndTileWithoutGaps) {
  Box box;
  box.sizePixels(54, 20);
  box.put(u"FontName", u"Code PDF417");
  box.put(u"FontSize", std::int16_t{20});
  printAt(box, 0, 2, u"+b*\r\n+b*");
  // "+" is the left quiet zone and the start pattern less its last module, "b" the bits 00111,
  // "*" a space and a bar.
  const std::string row = widen(
                              "001111111101010100"
                              "00111"
                              "01",
                              2) +
                          "....";
  std::vector<std::string> expected(20, std::string(54, '.'));
  for (int y = 2; y < 18; ++y) expected[static_cast<std::size_t>(y)] = row;
  EXPECT_EQ(box.art(), expected);
  EXPECT_EQ(box.get(u"CurrentY"), Variant(18.0));
}

}  // namespace
}  // namespace halvorin::picturebox::testing
