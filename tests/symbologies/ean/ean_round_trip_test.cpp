// What we draw on the picture box, read back by a real decoder.
#include <gtest/gtest.h>

#include "halvorin/runtime/text.h"
#include "support/decode.h"
#include "support/picture_box_call.h"
#include "symbologies/ean/ean_tables.h"
#include "symbologies/ean/encode_ean.h"

namespace halvorin {
namespace {

using testing::Format;

using testing::Method;

std::shared_ptr<picturebox::Picture> drawEAN(const std::string& digits, bool caption) {
  const auto box = testing::drawnOnPictureBox({digits.size() == 12 ? Method::EAN13 : Method::EAN8,
                                               1, 1, runtime::fromUtf8(digits), false, caption});
  // The drawing is the box's persistent picture.
  EXPECT_NE(box->picture(), nullptr);
  return box->picture();
}

// The check digit the library computes for the data digits.
char checkDigitOf(const std::string& digits) {
  ean::EANState state;
  ean::BuildEANTables(state);
  const std::u16string text = runtime::fromUtf8(digits);
  (void)(digits.size() == 12 ? ean::EncodeEAN13(state, text) : ean::EncodeEAN8(state, text));
  return static_cast<char>('0' + state.CheckDigit);
}

class EANRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(EANRoundTrip, DecodesToTheDigitsAndTheCheckDigit) {
  const std::string& digits = GetParam();
  const Format format = digits.size() == 12 ? Format::EAN13 : Format::EAN8;
  for (const bool caption : {false, true}) {
    const auto picture = drawEAN(digits, caption);
    const auto decoded = testing::decode(*picture, format);
    ASSERT_TRUE(decoded) << "nothing decoded from " << digits << ", caption " << caption;
    EXPECT_EQ(decoded->text, digits + checkDigitOf(digits)) << "caption " << caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, EANRoundTrip,
                         ::testing::Values(
                             // Every leading digit, so every parity word of the left half is used.
                             "012345678901", "123456789012", "212345678901", "312345678901",
                             "400638133393", "590123412345", "612345678901", "712345678901",
                             "812345678901", "978030640615", "000000000000", "999999999999",
                             "9638507", "5512345", "0000000", "1234567", "9999999"));

// The caption's digits lie inside the picture, under the bars.
TEST(EANCaption, StaysInsideThePicture) {
  for (const std::string digits : {"400638133393", "012345678901", "9638507"}) {
    SCOPED_TRACE(digits);
    const auto picture = drawEAN(digits, true);
    const int w = picture->width(), h = picture->height();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 80);
    const auto black = [&](int x, int y) { return picture->pixel(x, y) == 0; };
    for (int y = 0; y < h; ++y) {
      EXPECT_FALSE(black(0, y)) << "left edge, row " << y;
      EXPECT_FALSE(black(w - 1, y)) << "right edge, row " << y;
    }
    for (int x = 0; x < w; ++x) EXPECT_FALSE(black(x, h - 1)) << "bottom edge, column " << x;
    // The digit groups start two pixels below the data lines' end (72) and below the guards.
    int ink = 0;
    for (int y = 78; y < h; ++y) {
      for (int x = 0; x < w; ++x) ink += black(x, y) ? 1 : 0;
    }
    EXPECT_GT(ink, 50);
  }
}

}  // namespace
}  // namespace halvorin
