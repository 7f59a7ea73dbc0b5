// The exact surface operations of a Code 128 drawing, on a recording stand-in surface. What every
// method shares (an empty surface, a surface lacking a member, the surface kept, threads) the
// reliability suite checks for all of them.
#include "symbologies/code128/draw_code128.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"

namespace halvorin::code128 {
namespace {

using ::testing::ElementsAreArray;
using testing::lineCalls;
using testing::RecordedDrawing;
using testing::withoutLines;

// Draws on a recording stand-in; returns the error number, or 0.
int draw(RecordedDrawing& d, std::u16string text, bool caption, double barHeight = 1.0) {
  return d.make([&](runtime::ObjectRef& zObj) {
    runtime::ObjectRef noFont;
    DrawCode128(zObj, barHeight, text, caption, noFont);
  });
}

TEST(DrawCode128, PreparesSizesDrawsAndFreezesWithoutCaption) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"1234", false), 0);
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
                                     "put Width Double:1110",  // 6 values: 74 pixels
                                     "get Image -> Object:object",
                                     "putref Picture Object:object",
                                 }));
  // Every module is one line, spaces included: columns 6 to 62.
  const auto lines = lineCalls(ops);
  ASSERT_EQ(lines.size(), 57u);
  EXPECT_EQ(lines.front(), "call Line Integer:6 Integer:6 Integer:5 Integer:6 Double:72 Long:0");
  EXPECT_EQ(lines[2], "call Line Integer:6 Integer:8 Integer:5 Integer:8 Double:72 Long:16777215");
  EXPECT_EQ(lines.back(), "call Line Integer:6 Integer:62 Integer:5 Integer:62 Double:72 Long:0");
  // The Line operations sit between the width and the image.
  EXPECT_EQ(ops[10].rfind("call Line", 0), 0u);
  EXPECT_EQ(ops[ops.size() - 3].rfind("call Line", 0), 0u);
}

TEST(DrawCode128, DrawsEveryModuleOfItsPatterns) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"AB", false), 0);
  std::string modules;
  for (const auto& line : lineCalls(d.recording.describe())) {
    modules += line.substr(line.size() - 6) == "Long:0" ? '1' : '0';
  }
  EXPECT_EQ(modules, std::string("11010010000") + "10100011000" + "10001011000" + "11110101110" +
                         "11000111010" + "11");
}

TEST(DrawCode128, CentresTheCaptionFiveBelowTheBars) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"1234", true), 0);
  EXPECT_THAT(withoutLines(d.recording.describe()),
              ElementsAreArray({
                  "putref Picture Object:Nothing",
                  "put BackColor Long:16777215",
                  "put AutoRedraw Boolean:True",
                  "put ScaleMode Integer:3",
                  "get TwipsPerPixelY -> Single:15",
                  "call TextHeight String:1234 -> Double:12",
                  "put Height Double:1335",  // (12 + 72 + 5) × 15
                  "get Height -> Double:1335",
                  "put Height Double:1345",
                  "get TwipsPerPixelX -> Single:15",
                  "put Width Double:1110",
                  "call TextWidth String:1234 -> Double:20",
                  "put CurrentX Double:23",  // (6 × 11 − 20) / 2
                  "get CurrentY -> Double:72",
                  "put CurrentY Double:77",
                  "call Print String:1234",
                  "get Image -> Object:object",
                  "putref Picture Object:object",
              }));
}

TEST(DrawCode128, PassesAFractionalBarHeightUnrounded) {
  RecordedDrawing d;
  ASSERT_EQ(draw(d, u"1", false, 0.3125), 0);
  const auto ops = d.recording.describe();
  EXPECT_EQ(ops[5], "put Height Double:337.5");
  EXPECT_THAT(lineCalls(ops).front(), ::testing::HasSubstr("Double:22.5"));
}

TEST(DrawCode128, ACharacterOutsideSetBFailsAtItsPatternWithTheEarlierModulesDrawn) {
  RecordedDrawing d;
  EXPECT_EQ(draw(d, u"A\tB", true), 9);
  const auto ops = d.recording.describe();
  EXPECT_EQ(lineCalls(ops).size(), 22u);            // Start B and "A"
  EXPECT_EQ(ops.back().rfind("call Line", 0), 0u);  // no caption, no picture
  EXPECT_EQ(d.surface->picture, nullptr);
}

TEST(DrawCode128, AnOverlongTextFailsBeforeTheSurfaceIsTouched) {
  RecordedDrawing d;
  EXPECT_EQ(draw(d, std::u16string(32768, u'A'), false), 6);
  EXPECT_TRUE(d.recording.operations.empty());
}

TEST(DrawCode128, ASymbolPastColumn32767Overflows) {
  // 2977 letters make 2981 values: 32,780 modules, more than the 16-bit columns hold.
  RecordedDrawing d;
  EXPECT_EQ(draw(d, std::u16string(2977, u'A'), false), 6);
  EXPECT_EQ(d.surface->lines, 32762);
}

TEST(DrawCode128, ANonFiniteBarHeightFailsBeforeTheSurfaceIsTouched) {
  RecordedDrawing d;
  EXPECT_EQ(draw(d, u"A", false, 1e308), 6);
  EXPECT_TRUE(d.recording.operations.empty());
}

TEST(DrawCode128, AGivenFontIsSetAfterTheScale) {
  RecordedDrawing d;
  ASSERT_EQ(d.make([](runtime::ObjectRef& zObj) {
    runtime::ObjectRef font = std::make_shared<testing::StandInImage>();
    double barHeight = 1;
    std::u16string text = u"A";
    DrawCode128(zObj, barHeight, text, false, font);
  }),
            0);
  EXPECT_EQ(d.ops()[4], "putref Font Object:object");
}

}  // namespace
}  // namespace halvorin::code128
