// Symbols printed by quenBarcode.pdf417 on the built-in picture box in the font "Code PDF417",
// read back by a real decoder: every text must come back as exactly its code-page bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/screen.h"
#include "runtime/codepage.h"
#include "support/decode.h"
#include "support/picture_box_call.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using test::ansiText;
using test::digits;
using test::highBytes;
using test::printable;

// A picture box set up as a host sets it up for PDF417, which leaves the scale, the persistence
// and the background to its caller: pixels, persistent drawing, white.
std::shared_ptr<picturebox::PictureBox> preparedBox() {
  auto box = std::make_shared<picturebox::PictureBox>();
  picturebox::prepareForPixelDrawing(*box);
  return box;
}

void drawOn(const std::shared_ptr<picturebox::PictureBox>& box, std::u16string text) {
  runtime::ObjectRef zObj = box;
  component::quenBarcode().pdf417(zObj, text);
}

std::shared_ptr<picturebox::Picture> drawn(const std::u16string& text) {
  return testing::drawnOnPictureBox({testing::Method::PDF417, 1, 1, text, false, false})
      ->snapshot();
}

std::string mixedText(std::size_t size) {
  std::mt19937 random(417);
  const std::string pieces[] = {
      "Invoice ", "NO. ",         "2024-0417 ",   "total: ",     "1234567.89 ",
      "EUR; ",    "M\xFCller & ", "Co.\r\n",      "\xA7 3(b) ",  "\t",
      "x@y.org ", "#42! ",        "\x80\x99\xBF", "0000000000 ", "ok\n"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string text;
  while (text.size() < size) text += pieces[pick(random)];
  text.resize(size);
  return text;
}

struct Case {
  std::string name;
  std::u16string text;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Texts given by their code-page bytes.
Case bytesCase(std::string name, const std::string& codes) {
  return {std::move(name), ansiText(codes)};
}

std::vector<Case> roundTripCases() {
  std::string punctuation;
  for (char c = ' '; c <= '~'; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(c))) punctuation.push_back(c);
  }
  std::vector<Case> cases = {
      bytesCase("Upper", "HELLO WORLD"),
      bytesCase("Lower", "hello world"),
      bytesCase("Mixed", "Hello World, Mixed CASE text"),
      bytesCase("Punctuation", punctuation),
      bytesCase("PunctuationBetweenLetters", "a!b a!!b a#b a.b A-B ab;cd x/y z*z $1"),
      bytesCase("Tabs", "one\ttwo\t\tthree\t"),
      bytesCase("CrLf", "first\r\nsecond\r\n"),
      bytesCase("LoneLf", "first\nsecond\n\nthird"),
      bytesCase("LoneCr", "first\rsecond\r\rthird"),
      bytesCase("OnlyBreaks", "\r\n\t\n\r"),
      bytesCase("ControlBytes", std::string("\x00\x01\x07\x1B\x1F text", 10)),
      // Characters the code page lacks become "?", a surrogate pair two of them.
      {"OutsideTheCodePage", u"snow \u2603 \u65E5\u672C \u03A9 \U0001F600 end"},
      bytesCase("Mixed1000", mixedText(1000)),
      bytesCase("Letters1720", std::string(1720, 'A')),  // the level lowered to fit
  };
  for (std::size_t n : {1u, 7u, 8u, 13u, 44u, 45u, 300u}) {
    const std::string d = digits(n);
    const std::string len = std::to_string(n);
    cases.push_back(bytesCase("Digits" + len, d));
    cases.push_back(bytesCase("Digits" + len + "InText", "ab" + d + "cd"));
    cases.push_back(bytesCase("Digits" + len + "AfterText", "AB" + d));
    cases.push_back(bytesCase("Digits" + len + "BeforeText", d + "ab"));
    cases.push_back(bytesCase("Digits" + len + "BetweenBytes", "\xE9\xE8" + d + "\xFC"));
  }
  for (std::size_t n = 1; n <= 13; ++n) {
    const std::string b = highBytes(n);
    const std::string len = std::to_string(n);
    cases.push_back(bytesCase("Bytes" + len, b));
    cases.push_back(bytesCase("Bytes" + len + "BeforeText", b + "abc"));
    cases.push_back(bytesCase("Bytes" + len + "AfterText", "ABC" + b));
    cases.push_back(bytesCase("Bytes" + len + "InText", "abc" + b + "DEF"));
    cases.push_back(bytesCase("Bytes" + len + "BeforeDigits", b + "12345678"));
    cases.push_back(bytesCase("Bytes" + len + "AfterDigits", "12345678" + b));
    cases.push_back(bytesCase("Bytes" + len + "BetweenTextAndDigits", "abc" + b + "1234567890"));
  }
  return cases;
}

class PictureBoxRoundTrip : public ::testing::TestWithParam<Case> {};

// Read both with a quiet zone added around it and exactly as drawn: the symbol's own blank
// around it must be enough.
void expectDecodes(const picturebox::Picture& picture, const std::string& expected) {
  for (const int margin : {20, 0}) {
    const auto decoded = testing::decode(picture, testing::Format::PDF417, margin);
    ASSERT_TRUE(decoded) << "nothing decoded with margin " << margin << " from "
                         << printable(expected);
    EXPECT_EQ(decoded->bytes, expected)
        << "margin " << margin << ": read " << printable(decoded->bytes);
  }
}

TEST_P(PictureBoxRoundTrip, DecodesToTheCodePageBytes) {
  const std::u16string& text = GetParam().text;
  expectDecodes(*drawn(text), runtime::toAnsi(text));
}

std::string caseName(const ::testing::TestParamInfo<Case>& param) { return param.param.name; }

// The rows are printed from the left edge, so the start glyph carries the left quiet zone: two
// blank modules (4 pixels at 96 dpi) before the start pattern's first bar, on every row.
TEST(PictureBoxQuietZone, EveryRowBeginsWithTwoBlankModules) {
  const auto picture = drawn(u"ABC");
  const int top = 5, rows = 11, rowHeight = 8;
  for (int y = top; y < top + rows * rowHeight; ++y) {
    for (int x = 0; x < 4; ++x) ASSERT_EQ(picture->pixel(x, y), 0xFFFFFFu) << x << ", " << y;
    ASSERT_EQ(picture->pixel(4, y), 0u) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, PictureBoxRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         caseName);

// Sets the standard screen's resolution for one test and puts the previous factors back.
class ScreenResolution {
 public:
  explicit ScreenResolution(double dpi)
      : savedX_(runtime::standardScreen().twipsPerPixelX()),
        savedY_(runtime::standardScreen().twipsPerPixelY()) {
    const auto twips = static_cast<float>(1440.0 / dpi);
    runtime::standardScreen().setTwipsPerPixel(twips, twips);
  }
  ~ScreenResolution() { runtime::standardScreen().setTwipsPerPixel(savedX_, savedY_); }
  ScreenResolution(const ScreenResolution&) = delete;
  ScreenResolution& operator=(const ScreenResolution&) = delete;

 private:
  float savedX_, savedY_;
};

class OtherResolutions : public ::testing::TestWithParam<int> {};

TEST_P(OtherResolutions, DecodeToTheCodePageBytes) {
  const ScreenResolution resolution(GetParam());
  const Case cases[] = {
      bytesCase("ABC", "ABC"),
      bytesCase("Mixed", mixedText(200)),
      bytesCase("Digits", digits(300)),
      bytesCase("Bytes", highBytes(13) + "abc" + highBytes(7)),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectDecodes(*drawn(c.text), runtime::toAnsi(c.text));
  }
}

std::string dpiName(const ::testing::TestParamInfo<int>& param) {
  return std::to_string(param.param) + "dpi";
}

INSTANTIATE_TEST_SUITE_P(Dpi, OtherResolutions, ::testing::Values(72, 120, 144, 150, 192, 300),
                         dpiName);

TEST(PictureBoxRoundTrip, ASecondSymbolReplacesTheFirst) {
  const auto box = preparedBox();
  drawOn(box, ansiText(mixedText(1000)));
  drawOn(box, u"ABC");
  const auto second = box->snapshot();
  const auto alone = drawn(u"ABC");
  EXPECT_EQ(second->width(), alone->width());
  EXPECT_EQ(second->height(), alone->height());
  EXPECT_EQ(second->pixels(), alone->pixels());
  const auto decoded = testing::decode(*second, testing::Format::PDF417);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->bytes, "ABC");
}

}  // namespace
}  // namespace halvorin::pdf417
