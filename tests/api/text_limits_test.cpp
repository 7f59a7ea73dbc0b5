// A text counted piece by piece as it is read gives the length its conversion has, wherever the
// pieces are cut; a text the library refuses for its length is refused by the facade, before it
// is copied, with the library's own error.
#include "api/text_limits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "halvorin/halvorin.h"
#include "halvorin/runtime/text.h"

namespace {

using halvorin::api::TextCounter;
using halvorin::api::TextLength;

TextLength lengthOfConverted(const std::string& bytes) {
  return halvorin::api::lengthOf(halvorin::runtime::fromUtf8(bytes));
}

TEST(TextCounter, CountsAsTheConversionDoesWhereverThePiecesEnd) {
  // Bytes from the corners of UTF-8: leads, continuations, four-byte sequences, bytes that are
  // never UTF-8, and plain ASCII.
  const char kBytes[] = "a\r\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x80\xbf\xc0\xed\xa0\xf8\xff";
  const std::string alphabet(kBytes, sizeof kBytes - 1);
  std::mt19937 random(17);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int size = static_cast<int>(random() % 40);
    for (int i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    TextCounter counter;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = std::min<std::size_t>(1 + random() % 5, text.size() - at);
      counter.add(std::string_view(text).substr(at, piece));
      at += piece;
    }
    const TextLength counted = counter.length();
    const TextLength expected = lengthOfConverted(text);
    ASSERT_EQ(counted.units, expected.units) << round;
    ASSERT_EQ(counted.characters, expected.characters) << round;
  }
}

TEST(TextCounter, TakesBackACarriageReturnBeforeALineBreak) {
  TextCounter counter;
  counter.add("\xf0\x9f\x98");
  counter.add("\x80\xe2\r");
  counter.dropLastByte();
  const TextLength length = counter.length();
  EXPECT_EQ(length.units, 3u);  // the pair, and U+FFFD for the lead that did not go on
  EXPECT_EQ(length.characters, 2u);
}

struct LongTextCase {
  halvorin::Symbology symbology;
  std::string text;
  std::int32_t number;
  std::string description;
  std::string detail;
};

TEST(LongText, IsRefusedWithTheLibrarysErrorBeforeItIsCopied) {
  const std::string units(32768, '1');
  const LongTextCase cases[] = {
      {halvorin::Symbology::Code128, units, 6, "Overflow",
       "the text is too long for Code 128: a symbol has at most 32762 modules, about 2975 "
       "characters (twice as many digits)"},
      {halvorin::Symbology::PDF417, units, 6, "Overflow",
       "the text is too long for PDF417: a symbol holds at most 928 codewords in 90 rows, about "
       "1850 letters, 2710 digits or 1100 other bytes"},
      {halvorin::Symbology::EAN8, units + "\xf0\x9f\x98\x80",
       static_cast<std::int32_t>(0x80040201u), "Should be 7 Digit Numbers",
       "EAN-8 takes its 7 data digits, or 8 with the check digit; the text has 32769 "
       "characters"},
  };
  for (const LongTextCase& c : cases) {
    try {
      (void)halvorin::draw(c.symbology, c.text);
      ADD_FAILURE() << c.description;
    } catch (const halvorin::Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), c.description);
      EXPECT_EQ(e.detail(), c.detail);
    }
  }
  // Code 39 drops its asterisks before it counts: this is an empty symbol, not too long.
  EXPECT_NO_THROW((void)halvorin::draw(halvorin::Symbology::Code39, std::string(40000, '*')));
}

}  // namespace
