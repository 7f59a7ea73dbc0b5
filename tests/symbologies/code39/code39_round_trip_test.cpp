// What we draw on the picture box, read back by a real decoder (zxing-cpp, without its
// full-ASCII reading, so "+A" and "%B" come back as they are).
#include <gtest/gtest.h>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/decode.h"
#include "support/error_number.h"
#include "support/picture_box_call.h"

namespace halvorin {
namespace {

using testing::Method;

std::shared_ptr<picturebox::Picture> drawCode39(std::u16string text, bool check, bool caption) {
  return testing::drawnOnPictureBox({Method::Code39, 1, 1, std::move(text), check, caption})
      ->snapshot();
}

struct Case {
  std::string text;     // as drawn
  std::string decoded;  // what the symbol holds: the text without its asterisks
  char check;           // its check character
};

class Code39RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(Code39RoundTrip, DecodesToTheText) {
  const Case& c = GetParam();
  for (const bool check : {false, true}) {
    for (const bool caption : {false, true}) {
      SCOPED_TRACE("check " + std::to_string(check) + ", caption " + std::to_string(caption));
      const auto picture = drawCode39(runtime::fromUtf8(c.text), check, caption);
      const auto decoded = testing::decode(*picture, testing::Format::Code39);
      ASSERT_TRUE(decoded) << "nothing decoded from '" << c.text << "'";
      // The decoder reports a check character as an ordinary one.
      EXPECT_EQ(decoded->bytes, check ? c.decoded + c.check : c.decoded);
    }
  }
}

// Together the texts hold every character of the set.
INSTANTIATE_TEST_SUITE_P(
    Texts, Code39RoundTrip,
    ::testing::Values(Case{"CODE39", "CODE39", 'W'}, Case{"0123456789", "0123456789", '2'},
                      Case{"ABCDEFGHIJKLM", "ABCDEFGHIJKLM", '-'},
                      Case{"NOPQRSTUVWXYZ", "NOPQRSTUVWXYZ", 'X'}, Case{"-. $/+%", "-. $/+%", 'F'},
                      Case{"*ABC*", "ABC", 'X'}, Case{"HELLO WORLD", "HELLO WORLD", '.'},
                      Case{"$100.00", "$100.00", 'Y'}, Case{"A/B+C%D", "A/B+C%D", '/'},
                      Case{"+A%B", "+A%B", 'I'}, Case{"Z8", "Z8", '0'},  // the check value 0
                      Case{"0", "0", '0'},
                      Case{"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG "
                           "0123456789",
                           "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG "
                           "0123456789",
                           'E'}));

// With no data the symbol is the start, a gap and the stop: zxing-cpp 1.4 reports no such
// symbol, so its columns are read here.
TEST(Code39RoundTrip, TheEmptyTextDrawsStartGapAndStop) {
  for (const std::u16string text : {u"", u"**"}) {
    const auto picture = drawCode39(text, false, false);
    ASSERT_EQ(picture->width(), 2 * 13 - 1 + 12);
    std::string modules;
    for (int x = 0; x < picture->width(); ++x) modules += picture->pixel(x, 40) == 0 ? '1' : '0';
    EXPECT_EQ(modules, "000000" + std::string("100101101101") + "0" + "100101101101" + "000000");
  }
}

// Bars fill rows 5 to the bar height, both ends drawn, and nothing else is black without a
// caption.
TEST(Code39RoundTrip, BarsRunFromRowFiveToTheBarHeight) {
  const auto picture = drawCode39(u"A", false, false);
  EXPECT_EQ(picture->pixel(6, 4), 0xFFFFFFu);
  EXPECT_EQ(picture->pixel(6, 5), 0u);
  EXPECT_EQ(picture->pixel(6, 72), 0u);
  ASSERT_EQ(picture->height(), 73);  // 72 pixels and 10 twips, to the nearest pixel
}

TEST(Code39RoundTrip, ASymbolWiderThanThePictureBoxEndsInItsError) {
  auto box = std::make_shared<picturebox::PictureBox>();
  runtime::ObjectRef zObj = box;
  double zBarH = 1;
  bool check = false;
  const auto errorFor = [&](std::size_t length) {
    std::u16string text(length, u'0');
    return testing::errorNumberOf(
        [&] { component::quenBarcode().Code39(zObj, zBarH, text, check, true); });
  };
  // 5,038 characters make 5,040 values, S + 12 = 65,531 pixels: the box takes the width, and
  // the drawing overflows its 16-bit column at 32,768.
  EXPECT_EQ(errorFor(5038), 6);
  EXPECT_EQ(box->pixelWidth(), 65531);
  // One more character is 65,544 pixels, past the widest box.
  for (const std::size_t length : {5039u, 20000u, 32767u}) EXPECT_EQ(errorFor(length), 7) << length;
}

}  // namespace
}  // namespace halvorin
