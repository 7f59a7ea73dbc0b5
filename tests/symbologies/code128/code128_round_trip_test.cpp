// What we draw on the picture box, read back by a real decoder.
#include <gtest/gtest.h>

#include "halvorin/runtime/text.h"
#include "support/decode.h"
#include "support/picture_box_call.h"

namespace halvorin {
namespace {

using testing::Method;

std::shared_ptr<picturebox::Picture> drawCode128(std::u16string text, bool caption) {
  return testing::drawnOnPictureBox({Method::Code128, 1, 1, std::move(text), false, caption})
      ->snapshot();
}

std::string allOfSetB() {
  std::string s;
  for (char c = ' '; c <= '~'; ++c) s.push_back(c);
  return s;
}

std::string allDigitPairs() {
  std::string s;
  for (int i = 0; i < 100; ++i) s += std::to_string(i / 10) + std::to_string(i % 10);
  return s;
}

class Code128RoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(Code128RoundTrip, DecodesToTheSameText) {
  const std::string& text = GetParam();
  for (const bool caption : {false, true}) {
    const auto picture = drawCode128(runtime::fromUtf8(text), caption);
    const auto decoded = testing::decode(*picture, testing::Format::Code128);
    ASSERT_TRUE(decoded) << "nothing decoded from '" << text << "', caption " << caption;
    EXPECT_EQ(decoded->bytes, text) << "caption " << caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Code128RoundTrip,
                         ::testing::Values("1234", "12345", "1", "0", "007", "1234567890123",
                                           "12345678901234", "AB", "ab", "Hello World",
                                           "HELLO world", "A12B", "ab12cd34ef", "x1y",
                                           "AB12345678cd", "  spaces  ",
                                           "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "99 bottles", "Z",
                                           allOfSetB(), allDigitPairs()));

// The empty text draws Start C, the check value 2 and the stop: a symbol without data, which
// zxing-cpp 1.4 does not report. Its modules are checked against the standard patterns.
TEST(Code128RoundTrip, TheEmptyTextDrawsStartCheckAndStop) {
  const auto picture = drawCode128(u"", false);
  ASSERT_EQ(picture->width(), 4 * 11 + 8);
  std::string modules;
  for (int x = 6; x < 6 + 3 * 11 + 2; ++x) modules += picture->pixel(x, 40) == 0 ? '1' : '0';
  EXPECT_EQ(modules, std::string("11010011100") + "11001100110" + "1100011101011");
  EXPECT_EQ(picture->pixel(5, 40), 0xFFFFFFu);
  EXPECT_EQ(picture->pixel(6 + 35, 40), 0xFFFFFFu);
}

}  // namespace
}  // namespace halvorin
