// The exact surface operations of a Code 39 drawing, on a recording stand-in surface.
// What every method shares (an empty surface, a surface lacking a member, the surface kept,
// threads) the reliability suite checks for all of them.
#include "symbologies/code39/draw_code39.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "halvorin/runtime/error.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"
#include "symbologies/code39/code39_state.h"

namespace halvorin::code39 {
namespace {

using ::testing::ElementsAreArray;
using testing::isLine;
using testing::lineCalls;
using testing::RecordedDrawing;
using testing::Recording;
using testing::RecordingScreen;
using testing::StandInSurface;
using testing::withoutLines;

// Draws on a recording stand-in; returns the error number, or 0.
int draw(RecordedDrawing& d, std::u16string text, bool check, bool caption,
         double barHeight = 1.0) {
  return d.make(
      [&](runtime::ObjectRef& zObj) { DrawCode39(zObj, barHeight, text, check, caption); });
}

std::string lineAt(int column, int barHeight, bool black) {
  const std::string x = "Integer:" + std::to_string(column);
  return "call Line Integer:6 " + x + " Integer:5 " + x + " Long:" + std::to_string(barHeight) +
         (black ? " Long:0" : " Long:16777215");
}

// The patterns of the standard, written out here as the drawing must show them.
constexpr std::string_view kStar = "100101101101";
constexpr std::string_view kA = "110101001011";
constexpr std::string_view kB = "101101001011";
constexpr std::string_view kC = "110110100101";

TEST(DrawCode39, DrawsABCColumnByColumnWithAGapAfterEachCharacter) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"ABC", false, false), 0);
  const auto ops = d.recording.describe();
  EXPECT_THAT(withoutLines(ops), ElementsAreArray({
                                     "putref Picture Object:Nothing",
                                     "put BackColor Long:16777215",
                                     "put AutoRedraw Boolean:True",
                                     "put ScaleMode Integer:3",
                                     "get TwipsPerPixelY -> Single:15",
                                     "put Height Double:1080",
                                     "get Height -> Double:1080",
                                     "put Height Double:1090",
                                     "get TwipsPerPixelX -> Single:15",
                                     "put Width Double:1140",  // S = 64: 76 pixels
                                     "get Image -> Object:object",
                                     "putref Picture Object:object",
                                 }));
  // Start 6 to 17, gap 18, A 19 to 30, gap 31, B 32 to 43, gap 44, C 45 to 56, gap 57,
  // stop 58 to 69.
  const std::string modules = std::string(kStar) + "0" + std::string(kA) + "0" + std::string(kB) +
                              "0" + std::string(kC) + "0" + std::string(kStar);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    expected.push_back(lineAt(6 + static_cast<int>(i), 72, modules[i] == '1'));
  }
  EXPECT_THAT(lineCalls(ops), ElementsAreArray(expected));
  for (const int gap : {18, 31, 44, 57}) EXPECT_EQ(lineCalls(ops)[gap - 6], lineAt(gap, 72, false));
  // The lines come between the width and the image.
  EXPECT_TRUE(isLine(ops[10]));
  EXPECT_TRUE(isLine(ops[ops.size() - 3]));
}

TEST(DrawCode39, TheCheckCharacterAddsOneCharacterAndItsGap) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"ABC", true, false), 0);
  const auto ops = d.recording.describe();
  EXPECT_EQ(withoutLines(ops)[9], "put Width Double:1335");  // S = 77: 89 pixels
  const auto lines = lineCalls(ops);
  ASSERT_EQ(lines.size(), 77u);
  // C, its gap at 57, then "X" (33) at 58 to 69, a gap at 70, and the stop at 71 to 82.
  EXPECT_EQ(lines[57 - 6], lineAt(57, 72, false));
  EXPECT_EQ(lines[58 - 6], lineAt(58, 72, true));
  EXPECT_EQ(lines[70 - 6], lineAt(70, 72, false));
  EXPECT_EQ(lines.back(), lineAt(82, 72, true));
}

TEST(DrawCode39, PrintsTheCaptionFiveBelowTheBarsAtHalfTheSymbolLessTheText) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"*ABC*", false, true), 0);
  EXPECT_THAT(withoutLines(d.recording.describe()),
              ElementsAreArray({
                  "putref Picture Object:Nothing",
                  "put BackColor Long:16777215",
                  "put AutoRedraw Boolean:True",
                  "put ScaleMode Integer:3",
                  "get TwipsPerPixelY -> Single:15",
                  "call TextHeight String:ABC -> Double:12",
                  "put Height Double:1335",  // (12 + 72 + 5) × 15
                  "get Height -> Double:1335",
                  "put Height Double:1345",
                  "get TwipsPerPixelX -> Single:15",
                  "put Width Double:1140",
                  "call TextWidth String:ABC -> Double:20",
                  "put CurrentX Double:22",  // (64 − 20) / 2
                  "get CurrentY -> Double:72",
                  "put CurrentY Double:77",
                  "call Print String:ABC",
                  "get Image -> Object:object",
                  "putref Picture Object:object",
              }));
}

TEST(DrawCode39, TheCheckCharacterIsDrawnButNotPrinted) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"ABC", true, true), 0);
  const auto ops = withoutLines(d.recording.describe());
  EXPECT_EQ(ops[5], "call TextHeight String:ABC -> Double:12");
  EXPECT_EQ(ops[12], "put CurrentX Double:28.5");  // (77 − 20) / 2
  EXPECT_EQ(ops[15], "call Print String:ABC");
  EXPECT_EQ(d.surface->printed, std::vector<std::u16string>{u"ABC"});
}

struct BarHeightCase {
  double zBarH;
  int barHeight;  // pixels, rounded halves to even
};

class BarHeight : public ::testing::TestWithParam<BarHeightCase> {};

TEST_P(BarHeight, IsRoundedToAWholePixelBeforeItIsUsed) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"A", false, false, GetParam().zBarH), 0);
  const auto ops = d.recording.describe();
  EXPECT_EQ(ops[5], "put Height Double:" + std::to_string(GetParam().barHeight * 15));
  EXPECT_EQ(lineCalls(ops).front(), lineAt(6, GetParam().barHeight, true));
}

INSTANTIATE_TEST_SUITE_P(Heights, BarHeight,
                         ::testing::Values(BarHeightCase{1, 72}, BarHeightCase{0.3125, 22},  // 22.5
                                           BarHeightCase{0.34375, 25},  // 24.75
                                           BarHeightCase{0.0625, 4},    // 4.5
                                           BarHeightCase{0.1875, 14},   // 13.5
                                           BarHeightCase{0.4375, 32},   // 31.5
                                           BarHeightCase{0, 0}));

TEST(DrawCode39, ABarHeightBeyondThirtyTwoBitsFailsBeforeTheSurfaceIsTouched) {
  for (const double zBarH : {3e7, -3e7, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e308}) {
    RecordedDrawing d;
    EXPECT_EQ(draw(d, u"A", false, false, zBarH), 6) << zBarH;
    EXPECT_TRUE(d.recording.operations.empty()) << zBarH;
  }
  // The largest bar height in 32 bits still draws.
  RecordedDrawing d;
  EXPECT_EQ(draw(d, u"A", false, false, 2147483647.0 / 72), 0);
  EXPECT_EQ(lineCalls(d.recording.describe()).front(), lineAt(6, 2147483647, true));
}

TEST(DrawCode39, ReadsTheCheckFlagWithoutWritingIt) {
  Recording recording;
  RecordingScreen screen(recording);
  runtime::ObjectRef zObj = std::make_shared<StandInSurface>();
  double zBarH = 1;
  std::u16string text = u"*AB*";
  for (bool zWithCheckSum : {false, true}) {
    const bool given = zWithCheckSum;
    DrawCode39(zObj, zBarH, text, zWithCheckSum, true);
    EXPECT_EQ(zWithCheckSum, given);
  }
  EXPECT_EQ(text, u"*AB*");  // the caller's text keeps its asterisks
  EXPECT_EQ(zBarH, 1);
}

TEST(DrawCode39, WithoutACaptionMeasuresAndPrintsNothing) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"CODE39", true, false), 0);
  for (const auto& op : d.recording.describe()) {
    EXPECT_EQ(op.find("Text"), std::string::npos) << op;
    EXPECT_EQ(op.find("Current"), std::string::npos) << op;
    EXPECT_EQ(op.find("Print"), std::string::npos) << op;
  }
}

struct RefusedCase {
  const char* name;
  std::u16string text;
};

class RefusedText : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, RaisesTheCode39ErrorWithNoSurfaceOperation) {
  for (const bool caption : {false, true}) {
    RecordedDrawing d;
    EXPECT_EQ(draw(d, GetParam().text, true, caption), static_cast<std::int32_t>(0x80040201u));
    ASSERT_TRUE(d.error);
    EXPECT_EQ(d.error->source(), u"Bar 39");
    EXPECT_EQ(d.error->description(), u"An Invalid Character Found in Bar Text");
    EXPECT_TRUE(d.recording.operations.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedText,
                         ::testing::Values(RefusedCase{"LowerCase", u"code39"},
                                           RefusedCase{"Accented", u"\u00c5NGSTR\u00d6M"},
                                           RefusedCase{"Underscore", u"PART_1"},
                                           RefusedCase{"ControlCharacter", u"AB\r\nC"}),
                         [](const auto& p) { return p.param.name; });

TEST(DrawCode39, ARefusedTextLeavesTheNewSurfaceAndTheLastSymbolInTheModule) {
  RecordedDrawing first;
  ASSERT_EQ(draw(first, u"AB", false, false), 0);
  const std::vector<std::int16_t> lastSymbol = moduleState().SymbolValues;
  RecordedDrawing second;
  EXPECT_EQ(draw(second, u"*x*", false, false), runtime::kObjectError);
  EXPECT_EQ(moduleState().DataText, u"x");
  EXPECT_EQ(moduleState().SymbolValues, lastSymbol);
  EXPECT_NE(moduleState().Surface, nullptr);
  EXPECT_EQ(first.surface.use_count(), 1);  // the previous surface is released
}

TEST(DrawCode39, OverflowsInTheTextFailBeforeTheSurfaceIsTouched) {
  for (const std::u16string& text : {std::u16string(32768, u'A'), std::u16string(781, u'%')}) {
    RecordedDrawing d;
    EXPECT_EQ(draw(d, text, false, true), 6);
    EXPECT_TRUE(d.recording.operations.empty());
  }
}

TEST(DrawCode39, ASymbolPastColumn32767OverflowsWithTheEarlierColumnsDrawn) {
  // 2,518 characters make 2,520 values: S = 32,759, the last column 32,764.
  RecordedDrawing fits;
  ASSERT_EQ(draw(fits, std::u16string(2518, u'0'), false, false), 0);
  EXPECT_EQ(fits.surface->lines, 32759);
  // One more: S = 32,772, and the column after 32,767 overflows.
  RecordedDrawing over;
  EXPECT_EQ(draw(over, std::u16string(2519, u'0'), false, true), 6);
  EXPECT_EQ(over.surface->lines, 32762);
  EXPECT_EQ(over.surface->picture, nullptr);
  EXPECT_TRUE(over.surface->printed.empty());
}

TEST(DrawCode39, MoreThan32767ValuesOverflowBeforeTheFirstColumn) {
  // 32,766 characters make 32,768 values; the surface is prepared and sized first.
  RecordedDrawing d;
  EXPECT_EQ(draw(d, std::u16string(32766, u'0'), false, false), 6);
  EXPECT_EQ(d.surface->lines, 0);
  EXPECT_EQ(d.surface->widthValue, (13.0 * 32768 - 1 + 12) * 15);
}

}  // namespace
}  // namespace halvorin::code39
