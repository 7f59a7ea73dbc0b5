// Each glyph of the barcode font must draw whole-pixel modules, with whole-pixel advances and
// bars that fill the line, or printed rows drift, leave gaps, and stop decoding.
#include <gtest/gtest.h>

#include <bitset>
#include <ostream>
#include <string>
#include <vector>

#include "mono_line_renderer.h"

namespace halvorin::fonts {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFabcdefghijklmnopqrstuvwxyz";

struct Glyph {
  char character;
  std::string pattern;  // its modules, left to right: '1' bar, '0' space
};

std::vector<Glyph> allGlyphs() {
  std::vector<Glyph> glyphs = {
      {'+', "001111111101010100"},  // the left quiet zone, the start pattern less its closing space
      {'*', "01"},                  // a codeword's closing space, the next one's opening bar
      {'-', "11111101000101001"},   // the stop pattern less its opening bar
      {' ', "00000"},
  };
  for (size_t index = 0; index < kAlphabet.size(); ++index) {
    glyphs.push_back({kAlphabet[index], std::bitset<5>(index).to_string()});
  }
  return glyphs;
}

struct Size {
  int points;
  FT_UInt dpi;
  int pixelsPerModule;  // the module (120 units) rounded to whole pixels, at least one
  int barRows;          // the ascender: 480 units rounded up
  int lineHeight;       // 480 units rounded
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.points << " pt at " << size.dpi << " DPI";
}

std::string nameOf(const testing::TestParamInfo<Size>& size) {
  return std::to_string(size.param.points) + "pt" + std::to_string(size.param.dpi) + "dpi";
}

class CodePdf417Glyphs : public testing::TestWithParam<Size> {
 protected:
  MonoFace face_{codePdf417FontPath(), GetParam().points, GetParam().dpi};
  int px_ = GetParam().pixelsPerModule;
};

TEST_P(CodePdf417Glyphs, BarsFillTheLineAndLinesTile) {
  const LineMetrics metrics = face_.lineMetrics();
  EXPECT_EQ(metrics.ascender, GetParam().barRows * 64);
  EXPECT_EQ(metrics.descender, 0);
  // The next line starts one line height down: at most one row into this line's bars, never
  // below them.
  EXPECT_EQ(metrics.height, GetParam().lineHeight * 64);
  EXPECT_LE(metrics.height, metrics.ascender);
  EXPECT_GE(metrics.height, metrics.ascender - 64);
}

TEST_P(CodePdf417Glyphs, EveryGlyphDrawsExactlyItsModules) {
  for (const Glyph& glyph : allGlyphs()) {
    SCOPED_TRACE(std::string("glyph '") + glyph.character + "'");
    const RenderedLine line = face_.render(std::string(1, glyph.character));
    EXPECT_TRUE(line.allMapped);
    EXPECT_TRUE(line.allMono);
    EXPECT_EQ(line.inkOutside, 0);
    ASSERT_EQ(line.advances.size(), 1u);
    EXPECT_EQ(line.advances[0], static_cast<FT_Pos>(glyph.pattern.size()) * px_ * 64);
    const std::vector<std::string> expected(static_cast<size_t>(GetParam().barRows),
                                            widen(glyph.pattern, px_));
    EXPECT_EQ(line.rows, expected);
  }
}

TEST_P(CodePdf417Glyphs, RowOfGlyphsDrawsStartCodewordsAndStop) {
  // Cluster 0, codewords 0 ("urA") and 1 ("xfs"), between the quiet zone and start pattern and
  // the stop pattern.
  const std::string modules = std::string("0011111111010101000") + "11101010111000000" +
                              "11110101011110000" + "111111101000101001";
  const RenderedLine line = face_.render("+*urA*xfs*-");
  EXPECT_TRUE(line.allMapped);
  EXPECT_EQ(line.inkOutside, 0);
  const std::vector<FT_Pos> modulesPerGlyph = {18, 2, 5, 5, 5, 2, 5, 5, 5, 2, 17};
  std::vector<FT_Pos> expectedAdvances;
  for (FT_Pos count : modulesPerGlyph) expectedAdvances.push_back(count * px_ * 64);
  EXPECT_EQ(line.advances, expectedAdvances);
  EXPECT_EQ(line.rows,
            std::vector<std::string>(static_cast<size_t>(GetParam().barRows), widen(modules, px_)));
}

// Sizes where a module is a whole number of pixels, the picture box's 20 pt among them.
const Size kWholePixelSizes[] = {{10, 96, 1, 4, 4}, {20, 96, 2, 8, 8}, {30, 96, 3, 12, 12}};
INSTANTIATE_TEST_SUITE_P(WholePixelModules, CodePdf417Glyphs, testing::ValuesIn(kWholePixelSizes),
                         nameOf);

// Sizes where it is not, so the hinting rounds it: 1.5, 1.7, 2.2, 2.29, 1.1, 0.6 and 6.25 px.
INSTANTIATE_TEST_SUITE_P(RoundedModules, CodePdf417Glyphs,
                         testing::Values(Size{20, 72, 2, 6, 6}, Size{17, 96, 2, 7, 7},
                                         Size{22, 96, 2, 9, 9}, Size{20, 110, 2, 10, 9},
                                         Size{11, 96, 1, 5, 4}, Size{6, 96, 1, 3, 2},
                                         Size{20, 300, 6, 25, 25}),
                         nameOf);

// Where a module is a whole number of pixels, the unhinted advances are whole modules too, so
// text laid out with them stays on the module grid as well. (A font that asked for integer
// ppem would scale 20 pt at 96 DPI to 27 ppem and widen every module by 0.025 px.)
TEST(CodePdf417UnhintedAdvances, AreWholeModulesAtWholePixelSizes) {
  for (const Size& size : kWholePixelSizes) {
    const MonoFace face(codePdf417FontPath(), size.points, size.dpi);
    for (const Glyph& glyph : allGlyphs()) {
      SCOPED_TRACE(std::to_string(size.points) + " pt, glyph '" + glyph.character + "'");
      const RenderedLine line = face.render(std::string(1, glyph.character));
      const double pixels = static_cast<double>(line.linearAdvances.at(0)) / 65536.0;
      EXPECT_NEAR(pixels, static_cast<double>(glyph.pattern.size()) * size.pixelsPerModule,
                  1.0 / 64);
    }
  }
}

}  // namespace
}  // namespace halvorin::fonts
