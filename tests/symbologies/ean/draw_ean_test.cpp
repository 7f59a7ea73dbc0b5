// What DrawEAN asks of a surface: the exact operations, the errors and when they come.
// What every method shares (an empty surface, a surface lacking a member, the surface kept,
// threads) the reliability suite checks for all of them.
#include "symbologies/ean/draw_ean.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"

namespace halvorin::ean {
namespace {

using ::testing::ElementsAreArray;
using testing::lineCalls;
using testing::RecordedDrawing;
using testing::StandInSurface;
using testing::withoutLines;

// Every text on the stand-in measures 6 by 12 pixels: w = 6.
constexpr double kTextWidth = 6;
constexpr double kTextHeight = 12;

// A drawing on a stand-in whose texts all measure 6 by 12.
struct Drawn : RecordedDrawing {
  Drawn() : RecordedDrawing(std::make_shared<StandInSurface>(kTextWidth, kTextHeight)) {}
};

// Draws on a recording stand-in (a given one, or a fresh StandInSurface); returns the error
// number, or 0.
int draw(RecordedDrawing& d, std::u16string kind, std::u16string text, bool caption,
         std::int16_t barHeight = 1) {
  return d.make([&](runtime::ObjectRef& zObj) { DrawEAN(kind, zObj, barHeight, text, caption); });
}

std::string lineAt(int x, int bottom, char module) {
  // Built by appending: gcc 12 warns falsely (-Wrestrict) on chains of string additions.
  const std::string column = std::to_string(x);
  std::string line = "call Line Integer:6 Long:";
  line.append(column).append(" Integer:10 Long:").append(column);
  line.append(" Long:").append(std::to_string(bottom));
  line.append(module == '1' ? " Long:0" : " Long:16777215");
  return line;
}

// The standard modules of 4006381333931.
constexpr std::string_view kModules4006381333931 =
    "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100110"
    "101";

TEST(DrawEAN, EAN13WithoutCaptionMakesExactlyTheseOperations) {
  Drawn d;
  ASSERT_EQ(draw(d, u"EAN13", u"400638133393", false), 0);
  std::vector<std::string> expected = {
      "putref Picture Object:Nothing",
      "put BackColor Long:16777215",
      "put AutoRedraw Boolean:True",
      "put ScaleMode Integer:3",
      "get TwipsPerPixelY -> Single:15",
      "put Height Double:1080",  // 72 pixels
      "get Height -> Double:1080",
      "put Height Double:1090",  // plus 10 twips
      "call TextWidth String:4 -> Double:6",
      "put Width Double:126",  // 114 + 2w, a pixel count
      "get Width -> Double:126",
      "get TwipsPerPixelX -> Single:15",
      "put Width Double:1890",
  };
  // 95 lines at x = 12 to 106; the guards (12-14, 57-61, 104-106) reach 5 below the others.
  for (int x = 12; x <= 106; ++x) {
    const bool guard = x <= 14 || (x >= 57 && x <= 61) || x >= 104;
    expected.push_back(lineAt(x, guard ? 77 : 72, kModules4006381333931[std::size_t(x - 12)]));
    if (x == 14) expected.push_back("get CurrentX -> Double:14");    // after the start guard
    if (x == 103) expected.push_back("get CurrentX -> Double:103");  // after the check digit
  }
  expected.push_back("get Image -> Object:object");
  expected.push_back("putref Picture Object:object");
  EXPECT_THAT(d.ops(), ElementsAreArray(expected));
  EXPECT_NE(d.surface->picture, nullptr);
}

TEST(DrawEAN, EAN13WithCaptionPrintsTheLeadingDigitThenTheTwoGroups) {
  Drawn d;
  ASSERT_EQ(draw(d, u"EAN13", u"400638133393", true), 0);
  const auto ops = d.ops();
  EXPECT_THAT(withoutLines(ops),
              ElementsAreArray({
                  "putref Picture Object:Nothing",
                  "put BackColor Long:16777215",
                  "put AutoRedraw Boolean:True",
                  "put ScaleMode Integer:3",
                  "call TextHeight String:400638133393 -> Double:12",
                  "get TwipsPerPixelY -> Single:15",
                  "put Height Double:1335",  // (12 + 72 + 5) × 15
                  "get Height -> Double:1335",
                  "put Height Double:1345",
                  "call TextWidth String:4 -> Double:6",
                  "put Width Double:126",
                  "get Width -> Double:126",
                  "get TwipsPerPixelX -> Single:15",
                  "put Width Double:1890",
                  // The leading digit, its lower edge at the data lines' end.
                  "put CurrentX Integer:11",
                  "call TextHeight String:400638133393 -> Double:12",
                  "put CurrentY Double:60",
                  "call Print String:4",
                  "call TextWidth String:4 -> Double:6",
                  "get CurrentX -> Double:21",   // the symbol moved right by w + 1
                  "get CurrentX -> Double:110",  // Half = (110 - 21) / 2 = 44.5
                  "call TextWidth String:006381 -> Double:6",
                  "put CurrentX Double:40.25",  // 21 + (44.5 - 6) / 2
                  "put CurrentY Long:74",
                  "call Print String:006381",
                  "call TextWidth String:333931 -> Double:6",  // ends with the check digit
                  "put CurrentX Double:84.75",                 // 21 + 44.5 + (44.5 - 6) / 2
                  "put CurrentY Long:74",
                  "call Print String:333931",
                  "get Image -> Object:object",
                  "putref Picture Object:object",
              }));
  const auto lines = lineCalls(ops);
  ASSERT_EQ(lines.size(), 95u);
  EXPECT_EQ(lines.front(), lineAt(19, 77, '1'));  // 13 + w
  EXPECT_EQ(lines.back(), lineAt(113, 77, '1'));  // 107 + w
  EXPECT_EQ(d.surface->printed, (std::vector<std::u16string>{u"4", u"006381", u"333931"}));
}

TEST(DrawEAN, EAN8WithCaptionPrintsTwoGroupsOfFour) {
  Drawn d;
  ASSERT_EQ(draw(d, u"EAN8", u"9638507", true), 0);
  const auto ops = d.ops();
  EXPECT_THAT(withoutLines(ops),
              ElementsAreArray({
                  "putref Picture Object:Nothing",
                  "put BackColor Long:16777215",
                  "put AutoRedraw Boolean:True",
                  "put ScaleMode Integer:3",
                  "call TextHeight String:9638507 -> Double:12",
                  "get TwipsPerPixelY -> Single:15",
                  "put Height Double:1335",
                  "get Height -> Double:1335",
                  "put Height Double:1345",
                  "call TextWidth String:9 -> Double:6",
                  "put Width Double:91",  // 79 + 2w: the first character counts here too
                  "get Width -> Double:91",
                  "get TwipsPerPixelX -> Single:15",
                  "put Width Double:1365",
                  "get CurrentX -> Double:14",
                  "get CurrentX -> Double:75",  // Half = 30.5
                  "call TextWidth String:9638 -> Double:6",
                  "put CurrentX Double:26.25",
                  "put CurrentY Long:74",
                  "call Print String:9638",
                  "call TextWidth String:5074 -> Double:6",
                  "put CurrentX Double:56.75",
                  "put CurrentY Long:74",
                  "call Print String:5074",
                  "get Image -> Object:object",
                  "putref Picture Object:object",
              }));
  // No leading digit: the bars start at x = 12 with the caption too.
  const auto lines = lineCalls(ops);
  ASSERT_EQ(lines.size(), 67u);
  EXPECT_EQ(lines.front(), lineAt(12, 77, '1'));
  EXPECT_EQ(lines[31], lineAt(43, 77, '0'));  // the centre guard, 43 to 47
  EXPECT_EQ(lines[30], lineAt(42, 72, '1'));
  EXPECT_EQ(lines.back(), lineAt(78, 77, '1'));
}

TEST(DrawEAN, PlacesTheCaptionFromTheCurrentPointTheSurfaceReportsRoundedToEven) {
  // A surface whose current point reads back half a pixel right of the line's end.
  class HalfRight : public StandInSurface {
   public:
    HalfRight() : StandInSurface(kTextWidth, kTextHeight) {}
    runtime::Variant invoke(runtime::DispId id, runtime::Invoke kind,
                            std::span<runtime::Variant> args) override {
      if (kind == runtime::Invoke::Get && id == memberId(u"CurrentX")) return currentX + 0.5;
      return StandInSurface::invoke(id, kind, args);
    }
  };
  Drawn d;
  d.surface = std::make_shared<HalfRight>();
  ASSERT_EQ(draw(d, u"EAN8", u"9638507", true), 0);
  // 14.5 becomes 14 and 75.5 becomes 76: Half = 31, the groups at 14 + 12.5 and 14 + 31 + 12.5.
  const auto ops = withoutLines(d.ops());
  EXPECT_THAT(ops, ::testing::Contains("put CurrentX Double:26.5"));
  EXPECT_THAT(ops, ::testing::Contains("put CurrentX Double:57.5"));
}

struct ErrorCase {
  std::u16string_view kind;
  std::u16string_view text;
  std::u16string_view description;
};

constexpr std::u16string_view kLength13 = u"Should be 12 Digit Numbers";
constexpr std::u16string_view kLength8 = u"Should be 7 Digit Numbers";
constexpr std::u16string_view kInvalid = u"An Invalid Character Found in Bar Text";

TEST(DrawEAN, RefusesABadTextBeforeTouchingTheSurface) {
  const ErrorCase cases[] = {
      {u"EAN13", u"4006381333931", kLength13},  // the check digit is never the caller's
      {u"EAN8", u"96385074", kLength8},
      {u"EAN13", u"40063813339", kLength13},
      {u"EAN8", u"963850", kLength8},
      {u"EAN13", u"", kLength13},
      {u"EAN8", u"", kLength8},
      {u"EAN8", u"96385A", kLength8},  // the length is tested first
      {u"EAN13", u"A00638133393", kInvalid},
      {u"EAN13", u"40063813339x", kInvalid},
      {u"EAN8", u"963 507", kInvalid},
      {u"EAN13", u"-00638133393", kInvalid},
      {u"EAN8", u"+638507", kInvalid},
      {u"EAN8", u"963\u0663507", kInvalid},        // ARABIC-INDIC DIGIT THREE
      {u"EAN13", u"40063813339\uff13", kInvalid},  // FULLWIDTH DIGIT THREE
      // Only "EAN13" exactly selects EAN-13; the source is the kind as passed.
      {u"ean13", u"400638133393", kLength8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(runtime::toUtf8(c.kind) + " '" + runtime::toUtf8(c.text) + "'");
    Drawn d;
    EXPECT_EQ(draw(d, std::u16string(c.kind), std::u16string(c.text), true), runtime::kObjectError);
    EXPECT_EQ(runtime::kObjectError, -2147220991);
    ASSERT_TRUE(d.error);
    EXPECT_EQ(d.error->source(), c.kind);
    EXPECT_EQ(d.error->description(), c.description);
    EXPECT_TRUE(d.recording.operations.empty());  // neither the surface nor the screen
  }
}

TEST(DrawEAN, MultipliesTheBarHeightBy72In16Bits) {
  struct Case {
    std::int16_t zBarH;
    int error;
    std::int32_t barHeight;
  };
  const Case cases[] = {
      {455, 0, 32760}, {-455, 0, -32760}, {0, 0, 0}, {456, 6, 0}, {-456, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zBarH);
    Drawn d;
    ASSERT_EQ(draw(d, u"EAN8", u"9638507", false, c.zBarH), c.error);
    if (c.error != 0) {
      EXPECT_TRUE(d.recording.operations.empty());
      continue;
    }
    const auto lines = lineCalls(d.ops());
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines[0], lineAt(12, c.barHeight + 5, '1'));  // a guard line
    EXPECT_EQ(lines[3], lineAt(15, c.barHeight, '0'));      // a data line
  }
}

TEST(DrawEAN, TheBarHeightOverflowsBeforeTheTextIsChecked) {
  Drawn d;
  EXPECT_EQ(draw(d, u"EAN13", u"x", false, 456), 6);
}

}  // namespace
}  // namespace halvorin::ean
