// What DrawPDF417 does to a surface: the exact operations in their order, the errors that stop it
// before the surface is touched, and the late-bound method that reaches it.
// What every method shares (an empty surface, a surface lacking a member, the surface kept,
// threads) the reliability suite checks for all of them.
#include "symbologies/pdf417/draw_pdf417.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/error_number.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"
#include "symbologies/pdf417/encode_pdf417.h"

namespace halvorin::pdf417 {
namespace {

using runtime::Variant;
using ::testing::ElementsAreArray;
using testing::StandInSurface;

// A drawing on a stand-in whose every text measures 100 by 200 pixels, recorded with the screen.
struct RecordedDraw : testing::RecordedDrawing {
  RecordedDraw() : RecordedDrawing(std::make_shared<StandInSurface>(100, 200)) {}
};

// Draws the text; the error number, or 0.
int draw(RecordedDraw& d, std::u16string& text) {
  return d.make([&](runtime::ObjectRef& zObj) { DrawPDF417(zObj, text); });
}

std::u16string glyphsOf(const std::u16string& text) {
  std::int16_t level = -1, columns = 0, code = 0;
  return EncodePDF417(text, level, columns, code);
}

std::vector<std::u16string> linesOf(const std::u16string& glyphs) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start < glyphs.size();) {
    const std::size_t end = glyphs.find(u"\r\n", start);
    if (end == std::u16string::npos) {
      lines.push_back(glyphs.substr(start));  // a last line without its break
      break;
    }
    lines.push_back(glyphs.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

TEST(DrawPDF417, SetsTheFontSizesClearsAndPrintsInThatOrder) {
  RecordedDraw d;
  std::u16string text = u"ABC";
  ASSERT_EQ(draw(d, text), 0);

  const std::u16string glyphs = glyphsOf(u"ABC");
  const std::string g = runtime::toUtf8(glyphs);
  EXPECT_THAT(d.recording.describe(), ElementsAreArray(std::vector<std::string>{
                                          "put FontName String:Code PDF417",
                                          "put FontSize Integer:20",
                                          "call TextWidth String:" + g + " -> Double:100",
                                          "get TwipsPerPixelX -> Single:15",
                                          "put Width Double:1650",  // (100 + 10) × 15
                                          "call TextHeight String:" + g + " -> Double:200",
                                          "get TwipsPerPixelY -> Single:15",
                                          "put Height Double:3150",  // (200 + 10) × 15
                                          "call Cls",
                                          "put CurrentY Integer:5",
                                          "call Print String:" + g,
                                      }));
  // The factors come from the screen, everything else from the surface.
  for (const auto& op : d.recording.operations) {
    const bool fromScreen = op.member.starts_with(u"TwipsPerPixel");
    EXPECT_EQ(op.object, fromScreen ? "screen" : "surface") << runtime::toUtf8(op.member);
  }

  // The whole symbol is one print: 11 rows of 17 characters, each row ending CR LF.
  ASSERT_EQ(d.surface->printed.size(), 1u);
  const auto lines = linesOf(d.surface->printed[0]);
  ASSERT_EQ(lines.size(), 11u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.size(), 17u);
    EXPECT_TRUE(line.ends_with(u"\r\n"));
  }
  EXPECT_EQ(lines[0], u"+*unk*unk*urA*-\r\n");
  EXPECT_EQ(text, u"ABC");  // only read
}

TEST(DrawPDF417, TheLargestSymbolWithTheLevelLoweredIsStillDrawn) {
  // 1720 letters: the encoder lowers the level to 4 to fit (its code 10) and draws 64 rows of
  // 14 columns.
  RecordedDraw d;
  std::u16string text(1720, u'A');
  ASSERT_EQ(draw(d, text), 0);
  ASSERT_EQ(d.surface->printed.size(), 1u);
  const auto lines = linesOf(d.surface->printed[0]);
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines.back().size(), 4u * 14 + 13);
  EXPECT_EQ(d.recording.operations.size(), 11u);
}

struct Refused {
  const char* name;
  std::u16string text;
  std::int32_t number;
  std::u16string source;
  std::u16string description;
};

// Texts that give no symbol fail before the surface (or the screen) sees a single operation.
TEST(DrawPDF417, ATextWithoutASymbolFailsBeforeTheSurfaceIsTouched) {
  const Refused cases[] = {
      {"empty", u"", runtime::kObjectError, u"PDF417", u"No Data Found in Bar Text"},
      // 911 data codewords: no level from 5 down to 1 fits in 928.
      {"1822 letters", std::u16string(1822, u'A'), runtime::kObjectError, u"PDF417",
       u"Bar Text Too Long for a PDF417 Symbol"},
      {"a lone byte too many", std::u16string(1820, u'A') + u"\u00e9", runtime::kObjectError,
       u"PDF417", u"Bar Text Too Long for a PDF417 Symbol"},
      // Past the encoder's 16-bit counters.
      {"32767 letters", std::u16string(32767, u'A'), 6, u"Halvorin", u"Overflow"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedDraw d;
    std::u16string text = c.text;
    EXPECT_EQ(draw(d, text), c.number);
    ASSERT_TRUE(d.error);
    EXPECT_EQ(d.error->source(), c.source);
    EXPECT_EQ(d.error->description(), c.description);
    EXPECT_THAT(d.recording.describe(), ::testing::IsEmpty());
    EXPECT_EQ(d.surface->widthValue, 0);
    EXPECT_TRUE(d.surface->printed.empty());
  }
}

TEST(DrawPDF417, AMeasurementPastTheRangeOfTwipsOverflowsBeforeTheWidthIsWritten) {
  RecordedDraw d;
  d.surface = std::make_shared<StandInSurface>(1e308, 200);  // times 15 is no longer finite
  std::u16string text = u"ABC";
  EXPECT_EQ(draw(d, text), 6);
  ASSERT_EQ(d.recording.operations.size(), 4u);  // the font, the measurement and the factor
  EXPECT_EQ(d.ops().back(), "get TwipsPerPixelX -> Single:15");
  EXPECT_EQ(d.surface->widthValue, 0);
}

TEST(quenBarcodePdf417, ForwardsToTheDrawingAndReturnsEmpty) {
  auto surface = std::make_shared<StandInSurface>();
  runtime::ObjectRef zObj = surface;
  std::u16string text = u"ABC";
  EXPECT_EQ(component::quenBarcode().pdf417(zObj, text).type(), runtime::VarType::Empty);
  EXPECT_EQ(surface->printed, std::vector{glyphsOf(u"ABC")});
  EXPECT_EQ(text, u"ABC");
  EXPECT_EQ(zObj, surface);
}

TEST(quenBarcodePdf417, LateBoundCallsDrawByNameAndById) {
  const runtime::ObjectRef barcode = component::createQuenBarcode();
  auto surface = std::make_shared<StandInSurface>();
  std::vector<Variant> args{Variant(runtime::ObjectRef(surface)), Variant(u"ABC")};
  EXPECT_EQ(runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args).type(),
            runtime::VarType::Empty);
  EXPECT_EQ(barcode->invoke(component::kPdf417Id, runtime::Invoke::Call, args).type(),
            runtime::VarType::Empty);
  EXPECT_EQ(surface->printed, std::vector(2, glyphsOf(u"ABC")));

  // Any value that converts to a String is a text.
  args[1] = Variant(std::int32_t{1234567});
  (void)runtime::invokeByName(barcode, u"PDF417", runtime::Invoke::Call, args);
  EXPECT_EQ(surface->printed.back(), glyphsOf(u"1234567"));
}

TEST(quenBarcodePdf417, LateBoundCallsRefuseBadArgumentsAndPassErrorsThrough) {
  const runtime::ObjectRef barcode = component::createQuenBarcode();
  const runtime::ObjectRef surface = std::make_shared<StandInSurface>();
  const auto call = [&](std::vector<Variant> args) {
    return testing::errorNumberOf(
        [&] { (void)runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args); });
  };
  EXPECT_EQ(call({}), 450);
  EXPECT_EQ(call({Variant(surface)}), 450);
  EXPECT_EQ(call({Variant(surface), Variant(u"A"), Variant(u"B")}), 450);
  EXPECT_EQ(call({Variant(surface), Variant::missing()}), 449);
  EXPECT_EQ(call({Variant(u"A"), Variant(u"A")}), 13);
  EXPECT_EQ(call({Variant::nothing(), Variant(u"A")}), 91);

  std::vector<Variant> args{Variant(surface), Variant(u"")};
  try {
    (void)runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.source(), u"PDF417");
    EXPECT_EQ(e.description(), u"No Data Found in Bar Text");
  }
}

}  // namespace
}  // namespace halvorin::pdf417
