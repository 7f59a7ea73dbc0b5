// What the facade tells about a text it cannot draw, or draws but no scanner reads: the
// library's error as it was raised, with the detail, position and character that explain it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/halvorin.h"
#include "readers.h"

namespace halvorin {
namespace {

constexpr std::int32_t kObjectError = -2147220991;

struct Refusal {
  const char* name;
  Symbology symbology;
  std::string text;
  Options options;
  std::int32_t number;
  std::string source;
  std::string description;
  std::string detail;  // a part of it
  std::optional<std::size_t> position;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

const Refusal kRefusals[] = {
    {"Code128Accent",
     Symbology::Code128,
     "Caf\xC3\xA9 au lait",
     {},
     9,
     "Halvorin",
     "Subscript out of range",
     "character '\xC3\xA9' (U+00E9) at position 4 is not in the Code 128 character set",
     4},
    {"Code128Emoji",
     Symbology::Code128,
     "ab\xF0\x9F\x98\x80",
     {},
     9,
     "Halvorin",
     "Subscript out of range",
     "character '\xF0\x9F\x98\x80' (U+1F600) at position 3",
     3},
    {"Code128LineFeed",
     Symbology::Code128,
     "AB\n",
     {},
     9,
     "Halvorin",
     "Subscript out of range",
     "character U+000A at position 3",
     3},
    {"Code39LowerCase",
     Symbology::Code39,
     "*AB*c",
     {},
     kObjectError,
     "Bar 39",
     "An Invalid Character Found in Bar Text",
     "character 'c' (U+0063) at position 5 is not in the Code 39 character set",
     5},
    {"EAN13Letter",
     Symbology::EAN13,
     "40063813339X",
     {},
     kObjectError,
     "EAN13",
     "An Invalid Character Found in Bar Text",
     "character 'X' (U+0058) at position 12 is not a digit",
     12},
    {"EAN8Length",
     Symbology::EAN8,
     "963850745",
     {},
     kObjectError,
     "EAN8",
     "Should be 7 Digit Numbers",
     "EAN-8 takes its 7 data digits, or 8 with the check digit; the text has 9 characters",
     std::nullopt},
    {"EAN13WrongCheckDigit",
     Symbology::EAN13,
     "4006381333932",
     {},
     kObjectError,
     "EAN13",
     "Wrong Check Digit",
     "check digit 2 is wrong: 400638133393 has check digit 1",
     13},
    {"EAN8WrongCheckDigit",
     Symbology::EAN8,
     "96385070",
     {},
     kObjectError,
     "EAN8",
     "Wrong Check Digit",
     "check digit 0 is wrong: 9638507 has check digit 4",
     8},
    {"XDimensionBelowADot",
     Symbology::Code128,
     "AB",
     {.xDimension = 0.1, .printerDpi = 203},
     5,
     "Halvorin",
     "Invalid procedure call",
     "an X-dimension of 0.1 mm is 0.80 dots at 203 dpi: a module needs at least one dot",
     std::nullopt},
    {"Pdf417Empty",
     Symbology::PDF417,
     "",
     {},
     kObjectError,
     "PDF417",
     "No Data Found in Bar Text",
     "at least one character",
     std::nullopt},
    {"Pdf417TooLong",
     Symbology::PDF417,
     std::string(2000, 'x'),
     {},
     kObjectError,
     "PDF417",
     "Bar Text Too Long for a PDF417 Symbol",
     "the text is too long for PDF417",
     std::nullopt},
    // Longer than the method holds, though the encoder would fit it at a lower level: the
    // method's error, as for any text it refuses.
    {"Pdf417TooLongForTheMethod",
     Symbology::PDF417,
     std::string(1820, 'x'),
     {},
     kObjectError,
     "PDF417",
     "Bar Text Too Long for a PDF417 Symbol",
     "the text is too long for PDF417",
     std::nullopt},
    {"Pdf417Strict",
     Symbology::PDF417,
     "Price: 5\xE2\x82\xAC, 3\xCE\xA9",
     {.strict = true, .encoding = TextEncoding::CodePage},
     kObjectError,
     "PDF417",
     "Character Outside the Code Page",
     "'\xCE\xA9' (U+03A9) at position 13 is not among them",
     13},
    {"NegativeBarHeight",
     Symbology::Code128,
     "AB",
     {.barHeight = -1},
     380,
     "Halvorin",
     "Invalid property value",
     "the bar height must not be negative",
     std::nullopt},
    {"EANBarHeightTooLarge",
     Symbology::EAN8,
     "9638507",
     {.barHeight = 400},
     6,
     "Halvorin",
     "Overflow",
     "at most 455 steps",
     std::nullopt},
    {"TooLargeForThePictureBox",
     Symbology::Code128,
     "AB",
     {.scale = 32, .barHeight = 30},
     7,
     "Halvorin",
     "Out of memory",
     "too large for the picture box",
     std::nullopt},
    {"TooLongForThePictureBoxAtItsScale",
     Symbology::Code128,
     std::string(3000, 'x'),
     {},
     7,
     "Halvorin",
     "Out of memory",
     "the text is too long for Code 128 at scale 2: the picture box is at most 65535 device "
     "pixels wide, about 2974 characters",
     std::nullopt},
    {"AResolutionTooLowForTheFont",
     Symbology::PDF417,
     "AB",
     {.dpi = 1},
     380,
     "Halvorin",
     "Invalid property value",
     "the resolution is too low for the font: at 1 dpi",
     std::nullopt},
    {"ScaleOutOfRange",
     Symbology::Code128,
     "AB",
     {.scale = 33},
     5,
     "Halvorin",
     "Invalid procedure call",
     "the scale must be a whole number from 1 to 32",
     std::nullopt},
    {"EmptyDoesNotReadBack",
     Symbology::Code128,
     "",
     {.verify = true},
     kObjectError,
     "Halvorin",
     "The Symbol Does Not Read Back",
     "zxing-cpp reads nothing in it",
     std::nullopt},
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, CarryTheLibrarysErrorAndWhatExplainsIt) {
  const Refusal& r = GetParam();
  try {
    draw(r.symbology, r.text, r.options);
    FAIL() << "drawn";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), r.number);
    EXPECT_EQ(e.source(), r.source);
    EXPECT_EQ(e.description(), r.description);
    EXPECT_STREQ(e.what(), r.description.c_str());
    EXPECT_THAT(e.detail(), ::testing::HasSubstr(r.detail));
    EXPECT_EQ(e.position(), r.position);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Warnings, SaySoWhenTheSymbolIsDrawnAllTheSame) {
  struct Case {
    Symbology symbology;
    std::string text;
    Options options;
    Warning::Kind kind;
    std::string message;  // a part of it
  };
  const Case cases[] = {
      {Symbology::Code128, "", {}, Warning::Kind::NotScannable, "the text is empty"},
      {Symbology::Code39, "***", {}, Warning::Kind::NotScannable, "the text is empty"},
      {Symbology::Code128, "AB", {.barHeight = 0}, Warning::Kind::NotScannable, "no height"},
      // Bars of one picture-box pixel.
      {Symbology::Code128,
       "AB12cd",
       {.barHeight = 0.006, .dpi = 168},
       Warning::Kind::NotScannable,
       "the bars are 2 device pixels (0.00595 in) high on a symbol 0.768 in wide: no scanner's "
       "line crosses every bar"},
      {Symbology::Code39,
       "AB",
       {.scale = 1, .barHeight = 0.0104, .dpi = 96},
       Warning::Kind::NotScannable,
       "the bars are 1 device pixel (0.0104 in) high: no scanner reads the symbol"},
      // PDF417 rows of no height, printed over one another.
      {Symbology::PDF417, "Halvorin", {.dpi = 2}, Warning::Kind::NotScannable, "rows"},
      {Symbology::PDF417, "Halvorin", {.dpi = 5}, Warning::Kind::NotScannable, "rows"},
      {Symbology::EAN13,
       "400638133393",
       {.xDimension = 0.25, .printerDpi = 203},
       Warning::Kind::XDimensionOutOfRange,
       "EAN-13 permits 80 % to 200 % of 0.330 mm (0.264 to 0.660 mm): X = 2 dots = 0.250 mm at "
       "203 dpi is 75.8 %"},
      {Symbology::EAN8,
       "9638507",
       {.xDimension = 0.7, .printerDpi = 300},
       Warning::Kind::XDimensionOutOfRange,
       "X = 8 dots = 0.677 mm at 300 dpi is 205.3 %"},
      {Symbology::Code39,
       "AB",
       {.xDimension = 0.15, .printerDpi = 300},
       Warning::Kind::XDimensionOutOfRange,
       "X = 2 dots = 0.169 mm at 300 dpi is below 0.191 mm (7.5 mil)"},
      {Symbology::PDF417,
       "Price: 5\xE2\x82\xAC, 3\xCE\xA9 \xCE\xB1\xCE\xB2\xCE\xB3",
       {.encoding = TextEncoding::CodePage},
       Warning::Kind::Substituted,
       "4 characters outside code page 1252 drawn as '?': '\xCE\xA9' (U+03A9) at position 13, "
       "'\xCE\xB1' (U+03B1) at position 15, '\xCE\xB2' (U+03B2) at position 16 and 1 more"},
  };
  for (const Case& c : cases) {
    const Image image = draw(c.symbology, c.text, c.options);
    ASSERT_EQ(image.warnings().size(), 1u) << c.text;
    EXPECT_EQ(image.warnings()[0].kind, c.kind) << c.text;
    EXPECT_THAT(image.warnings()[0].message, ::testing::HasSubstr(c.message));
  }
  // Just past those, the symbols read: no warning.
  const std::pair<Symbology, Options> readable[] = {
      {Symbology::Code128, {.barHeight = 0.06, .dpi = 168, .verify = true}},
      {Symbology::Code39, {.scale = 1, .barHeight = 0.1, .dpi = 96, .verify = true}},
      {Symbology::PDF417, {.dpi = 6, .verify = true}},
  };
  for (const auto& [symbology, options] : readable) {
    EXPECT_TRUE(draw(symbology, "AB12", options).warnings().empty()) << nameOf(symbology);
  }
  // The euro sign is in code page 1252: PDF417 holds it.
  const Image euro = draw(Symbology::PDF417, "5\xE2\x82\xAC", {.verify = true});
  EXPECT_TRUE(euro.warnings().empty());
}

TEST(Pdf417Bytes, HoldExactlyTheBytesGiven) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x7F, 0x80, 0x81, 0xE9, 0xFF, 'A'};
  const Image image = drawPdf417(bytes, {.verify = true});
  // Without an ECI a reader shows each byte as the ISO/IEC 8859-1 character of that code.
  std::string latin1;
  for (const std::uint8_t b : bytes) {
    if (b < 0x80) {
      latin1 += static_cast<char>(b);
    } else {
      latin1 += static_cast<char>(0xC0 | (b >> 6));
      latin1 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  EXPECT_EQ(testing::zxingRead(testing::greyOf(image), Symbology::PDF417), latin1);
}

// The caption's point size becomes pixels at the resolution, and lies wholly inside the
// picture at every resolution: no ink on the picture's edges.
TEST(Resolution, KeepsTheCaptionInsideThePicture) {
  for (const double dpi : {72.0, 96.0, 300.0, 600.0}) {
    for (const Symbology symbology :
         {Symbology::Code128, Symbology::Code39, Symbology::EAN13, Symbology::EAN8}) {
      const std::string text = symbology == Symbology::EAN13  ? "400638133393"
                               : symbology == Symbology::EAN8 ? "9638507"
                                                              : "AB12CD34";
      const Image image = draw(symbology, text, {.caption = true, .scale = 1, .dpi = dpi});
      const int w = image.width(), h = image.height();
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(image.pixel(x, 0), 0xFFFFFFu) << dpi << " top";
        ASSERT_EQ(image.pixel(x, h - 1), 0xFFFFFFu) << dpi << " bottom";
      }
      for (int y = 0; y < h; ++y) {
        ASSERT_EQ(image.pixel(0, y), 0xFFFFFFu) << dpi << " left";
        ASSERT_EQ(image.pixel(w - 1, y), 0xFFFFFFu) << dpi << " right";
      }
      EXPECT_EQ(image.dpi(), dpi);
    }
  }
}

TEST(Resolution, TurnsTheBarHeightInInchesIntoPixels) {
  for (const double dpi : {72.0, 150.0, 300.0}) {
    // The bars are the height asked, to the device pixel, whatever the method's rows.
    const Image image =
        draw(Symbology::Code128, "AB",
             {.scale = 2, .barHeight = 0.5, .dpi = dpi, .quietZone = QuietZone::none()});
    int black = 0;
    for (int y = 0; y < image.height(); ++y) black += image.pixel(0, y) == 0 ? 1 : 0;
    EXPECT_EQ(black, 2 * 0.5 * dpi) << dpi;
    EXPECT_EQ(image.dpi(), 2 * dpi);
  }
}

}  // namespace
}  // namespace halvorin
