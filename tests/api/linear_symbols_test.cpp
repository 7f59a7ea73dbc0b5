// The symbologies the facade draws from their encoders (UPC-A, UPC-E, ISBN, GS1-128, SSCC-18,
// ITF-14, EAN-13 with an add-on): read back by zxing-cpp and zbar from the PNG and the SVG, at
// the screen's resolution and sized for printers; their refusals as the library's errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "halvorin/halvorin.h"
#include "pdf_readers.h"
#include "readers.h"

namespace halvorin {
namespace {

struct Symbol {
  Symbology symbology;
  std::string text;
  const char* addOn;
  std::string zxing;  // what zxing-cpp reads (GS1: after its symbology identifier)
  std::string zbar;   // what zbar reads; empty: not asked of it
};

std::ostream& operator<<(std::ostream& out, const Symbol& s) {
  return out << nameOf(s.symbology) << " " << s.text << (s.addOn ? " + " : "")
             << (s.addOn ? s.addOn : "");
}

const Symbol kSymbols[] = {
    {Symbology::UPCA, "03600029145", nullptr, "036000291452", "0036000291452"},
    {Symbology::UPCA, "036000291452", "12", "036000291452 12", ""},
    {Symbology::UPCE, "0123456", nullptr, "01234565", "01234565"},
    {Symbology::UPCE, "01234565", "54321", "01234565 54321", ""},
    {Symbology::ISBN, "978-3-16-148410-0", nullptr, "9783161484100", "9783161484100"},
    {Symbology::ISBN, "0-306-40615-2", "51234", "9780306406157 51234", ""},
    {Symbology::EAN13, "400638133393", "12", "4006381333931 12", ""},
    {Symbology::GS1_128, "(01)09521234543213(10)ABC123", nullptr, "]C1010952123454321310ABC123",
     ""},
    {Symbology::GS1_128, "(10)AB1(01)09521234543213", nullptr,
     "]C110AB1\x1d"
     "0109521234543213",
     ""},
    {Symbology::SSCC18, "10614141000041239", nullptr, "]C100106141410000412393", ""},
    {Symbology::ITF14, "1540014128876", nullptr, "15400141288763", "15400141288763"},
};

class LinearSymbolTest : public ::testing::TestWithParam<Symbol> {};

struct Sizing {
  const char* name;
  Options options;
};

TEST_P(LinearSymbolTest, ReadsBackFromThePng) {
  const Symbol& s = GetParam();
  const Sizing sizings[] = {
      {"96 dpi", {}},
      {"96 dpi, caption", {.caption = true}},
      {"203 dpi printer", {.caption = true, .xDimension = 0.375, .printerDpi = 203}},
      {"300 dpi printer", {.xDimension = 0.33, .printerDpi = 300}},
  };
  for (const Sizing& sizing : sizings) {
    SCOPED_TRACE(sizing.name);
    Options options = sizing.options;
    options.addOn = s.addOn;
    options.verify = true;  // the facade's own read-back agrees
    const Image image = draw(s.symbology, s.text, options);
    const std::optional<testing::GreyPixels> png = testing::readPng(image.png());
    ASSERT_TRUE(png);
    EXPECT_EQ(testing::zxingRead(*png, s.symbology), s.zxing);
    if (!s.zbar.empty()) {
      EXPECT_EQ(testing::zbarRead(*png, s.symbology), s.zbar);
    }
  }
}

TEST_P(LinearSymbolTest, ReadsBackFromTheSvg) {
  const Symbol& s = GetParam();
  const Image image = draw(s.symbology, s.text, {.caption = true, .addOn = s.addOn});
  const std::optional<testing::GreyPixels> svg = testing::renderSvgAt(image.svg(), image.dpi());
  ASSERT_TRUE(svg);
  EXPECT_EQ(testing::zxingRead(*svg, s.symbology), s.zxing);
}

TEST_P(LinearSymbolTest, ReadsBackFromThePdf) {
  const Symbol& s = GetParam();
  const Image image = draw(s.symbology, s.text, {.caption = true, .addOn = s.addOn});
  const std::optional<testing::GreyPixels> pdf = testing::rasterisePdf(image.pdf(), image.dpi());
  ASSERT_TRUE(pdf);
  EXPECT_EQ(testing::zxingRead(*pdf, s.symbology), s.zxing);
}

INSTANTIATE_TEST_SUITE_P(Facade, LinearSymbolTest, ::testing::ValuesIn(kSymbols));

TEST(LinearSymbolTest, NamesTheNewSymbologies) {
  const std::pair<Symbology, const char*> names[] = {
      {Symbology::UPCA, "UPC-A"},     {Symbology::UPCE, "UPC-E"},
      {Symbology::ISBN, "ISBN"},      {Symbology::GS1_128, "GS1-128"},
      {Symbology::SSCC18, "SSCC-18"}, {Symbology::ITF14, "ITF-14"}};
  for (const auto& [symbology, name] : names) EXPECT_EQ(nameOf(symbology), name);
  // Appended: the component's five keep their numbers.
  EXPECT_EQ(static_cast<int>(Symbology::PDF417), 4);
  EXPECT_EQ(static_cast<int>(Symbology::UPCA), 5);
}

// The white left and right of the bars along the middle row, in device pixels.
std::pair<int, int> sideWhite(const Image& image) {
  const int y = image.height() / 2;
  int left = 0;
  while (left < image.width() && image.pixel(left, y) == 0xFFFFFF) ++left;
  int right = 0;
  while (right < image.width() && image.pixel(image.width() - 1 - right, y) == 0xFFFFFF) ++right;
  return {left, right};
}

TEST(LinearSymbolTest, QuietZonesAreTheStandardsMeasuredFromTheBars) {
  struct Case {
    Symbology symbology;
    const char* text;
    QuietZone quietZone;
    std::pair<int, int> white;  // at scale 2
  };
  const Case cases[] = {
      {Symbology::UPCA, "03600029145", {}, {18, 18}},
      {Symbology::UPCE, "0123456", {}, {18, 14}},
      {Symbology::ISBN, "978-3-16-148410-0", {}, {22, 14}},
      {Symbology::GS1_128, "(00)106141410000412393", {}, {20, 20}},
      {Symbology::UPCA, "03600029145", QuietZone::modules(3), {6, 6}},
      {Symbology::GS1_128, "(00)106141410000412393", QuietZone::none(), {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sideWhite(draw(c.symbology, c.text, {.quietZone = c.quietZone})), c.white)
        << nameOf(c.symbology);
  }
  // ITF-14 with bars above and below only: its quiet zones of 10 modules beside the bars.
  EXPECT_EQ(sideWhite(draw(Symbology::ITF14, "1540014128876", {.bearerFrame = false})),
            std::make_pair(20, 20));
}

TEST(LinearSymbolTest, BarsAreTheHeightAsked) {
  // Half an inch at 96 dpi and scale 2: 96 device rows of bars, stretched after the draw.
  const Image image = draw(Symbology::ITF14, "1540014128876", {.barHeight = 0.5});
  const Image taller = draw(Symbology::ITF14, "1540014128876", {.barHeight = 1.0});
  EXPECT_EQ(taller.height() - image.height(), 96);
  const Image upc = draw(Symbology::UPCA, "03600029145", {.barHeight = 0.5});
  const Image upcTaller = draw(Symbology::UPCA, "03600029145", {.barHeight = 0.75});
  EXPECT_EQ(upcTaller.height() - upc.height(), 48);
  // With an add-on and its digits above its bars, the rows added cross both symbols, so both
  // still read.
  const Options half{.caption = true, .barHeight = 0.5, .verify = true, .addOn = "12"};
  Options threeQuarters = half;
  threeQuarters.barHeight = 0.75;
  const Image addOn = draw(Symbology::UPCA, "03600029145", half);
  const Image addOnTaller = draw(Symbology::UPCA, "03600029145", threeQuarters);
  EXPECT_EQ(addOnTaller.height() - addOn.height(), 48);
  EXPECT_EQ(testing::zxingRead(testing::greyOf(addOnTaller), Symbology::UPCA), "036000291452 12");
}

// An add-on's digits stand over its bars, which start below them: digits as tall as the bars
// would leave the add-on no bars at all. Whatever the caption's size, both symbols read, and the
// bars are the height asked.
TEST(LinearSymbolTest, AnAddOnReadsWhateverTheCaptionsSize) {
  struct Case {
    Symbology symbology;
    const char* text;
    const char* addOn;
    testing::Reading zxing;
    testing::Reading zbar;
  };
  const Case cases[] = {
      {Symbology::UPCA,
       "03600029145",
       "12",
       {"UPC-A", "036000291452 12"},
       {"COMPOSITE", "03600029145212"}},
      {Symbology::EAN13,
       "400638133393",
       "54321",
       {"EAN-13", "4006381333931 54321"},
       {"COMPOSITE", "400638133393154321"}},
      {Symbology::ISBN,
       "0-306-40615-2",
       "51234",
       {"EAN-13", "9780306406157 51234"},
       {"COMPOSITE", "978030640615751234"}},
  };
  for (const Case& c : cases) {
    for (const double points : {8.0, 24.0, 36.0, 48.0, 60.0, 96.0}) {
      SCOPED_TRACE(std::string(nameOf(c.symbology)) + " + " + c.addOn + " at " +
                   std::to_string(points) + " points");
      const Image image =
          draw(c.symbology, c.text,
               {.caption = true, .barHeight = 0.75, .captionPoints = points, .addOn = c.addOn});
      EXPECT_TRUE(image.warnings().empty()) << image.warnings().front().message;
      const testing::GreyPixels pixels = testing::greyOf(image);
      EXPECT_EQ(testing::zxingReadAny(pixels), c.zxing);
      EXPECT_EQ(testing::zbarReadAll(pixels), std::vector<testing::Reading>{c.zbar});
    }
  }
}

TEST(LinearSymbolTest, BearerBarsAsAFrameOrAboveAndBelow) {
  const Image frame = draw(Symbology::ITF14, "1540014128876", {});
  const Image bars = draw(Symbology::ITF14, "1540014128876", {.bearerFrame = false});
  // The frame surrounds the quiet zones: its left edge is black from top to bottom of the bars.
  const int y = frame.height() / 2;
  int firstInk = 0;
  while (firstInk < frame.width() && frame.pixel(firstInk, y) == 0xFFFFFF) ++firstInk;
  int firstBar = firstInk + 1;
  while (firstBar < frame.width() && frame.pixel(firstBar, y) != 0xFFFFFF) ++firstBar;
  while (firstBar < frame.width() && frame.pixel(firstBar, y) == 0xFFFFFF) ++firstBar;
  EXPECT_GE(firstBar - firstInk, 2 * 10);  // the frame, then at least the quiet zone inside it
  EXPECT_EQ(testing::zxingRead(testing::greyOf(bars), Symbology::ITF14), "15400141288763");
}

TEST(LinearSymbolTest, WarnsOfAnXDimensionTheEANFamilyDoesNotPermit) {
  // 2 dots at 300 dpi are 0.169 mm: 51 % of UPC's 0.330 mm, below the 80 % it permits.
  const Image upc = draw(Symbology::UPCA, "03600029145", {.xDimension = 0.2, .printerDpi = 300});
  ASSERT_EQ(upc.warnings().size(), 1u);
  EXPECT_EQ(upc.warnings()[0].kind, Warning::Kind::XDimensionOutOfRange);
  EXPECT_NE(upc.warnings()[0].message.find("UPC-A permits 80 % to 200 %"), std::string::npos);
  EXPECT_EQ(upc.moduleDots(), 2);
  // ITF-14 is not bound by EAN's magnification.
  const Image itf = draw(Symbology::ITF14, "1540014128876", {.xDimension = 0.5, .printerDpi = 300});
  EXPECT_TRUE(itf.warnings().empty());
}

TEST(LinearSymbolTest, RefusesAnAddOnWhereThereIsNone) {
  for (const Symbology symbology :
       {Symbology::Code128, Symbology::EAN8, Symbology::GS1_128, Symbology::ITF14}) {
    try {
      draw(symbology, symbology == Symbology::EAN8 ? "9638507" : "1540014128876", {.addOn = "12"});
      FAIL() << nameOf(symbology);
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 5) << nameOf(symbology);
      EXPECT_NE(e.detail().find("has no add-on"), std::string::npos) << e.detail();
    }
  }
}

struct Refusal {
  Symbology symbology;
  std::string text;
  const char* addOn;
  std::string source;
  std::string detailHas;
  std::optional<std::size_t> position;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) {
  return out << nameOf(r.symbology) << " " << r.text;
}

class LinearRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(LinearRefusalTest, IsTheLibrarysError) {
  const Refusal& r = GetParam();
  try {
    draw(r.symbology, r.text, {.addOn = r.addOn});
    FAIL() << "drawn";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040201));
    EXPECT_EQ(e.source(), r.source);
    EXPECT_FALSE(e.description().empty());
    EXPECT_NE(e.detail().find(r.detailHas), std::string::npos) << e.detail();
    EXPECT_EQ(e.position(), r.position);
  }
}

const Refusal kRefusals[] = {
    {Symbology::UPCA, "036000291453", nullptr, "UPC-A", "2", 12},
    {Symbology::ISBN, "978-3-16-148410-1", nullptr, "ISBN", "0", 17},
    {Symbology::SSCC18, "106141410000412391", nullptr, "SSCC-18", "3", 18},
    {Symbology::ITF14, "15400141288764", nullptr, "ITF-14", "3", 14},
    {Symbology::GS1_128, "(99999)1", nullptr, "GS1-128", "99999", 1},
    {Symbology::GS1_128, "(17)251332", nullptr, "GS1-128", "17", 5},
    {Symbology::UPCE, "12345678901", nullptr, "UPC-E", "UPC-E", std::nullopt},
    {Symbology::UPCA, "03600029145", "123", "EAN-2/EAN-5", "add-on", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Facade, LinearRefusalTest, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace halvorin
