// Symbols read back by a real decoder: every text must come back as exactly its code-page bytes.
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "glyph_bitmap.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "symbologies/pdf417/error_correction.h"
#include "symbologies/pdf417/glyph_string.h"
#include "symbologies/pdf417/symbol_dimensions.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using test::ansiText;
using test::digits;
using test::highBytes;
using test::printable;

std::optional<std::string> decode(const std::u16string& glyphs) {
  const test::Bitmap bitmap = test::renderGlyphString(glyphs);
  const ZXing::ImageView image(bitmap.pixels.data(), bitmap.width, bitmap.height,
                               ZXing::ImageFormat::Lum);
  const ZXing::Result result =
      ZXing::ReadBarcode(image, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417));
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

void expectRoundTrip(const std::string& codes) {
  std::int16_t level = -1, columns = 0, code = 0;
  const std::u16string glyphs = EncodePDF417(ansiText(codes), level, columns, code);
  ASSERT_FALSE(glyphs.empty()) << "code " << code << " for " << printable(codes);
  const std::optional<std::string> read = decode(glyphs);
  ASSERT_TRUE(read.has_value()) << "no symbol read for " << printable(codes);
  EXPECT_EQ(*read, codes) << "read " << printable(*read) << " for " << printable(codes);
}

TEST(RoundTrip, TextSubModes) {
  std::string everyTextChar;
  for (int c = 32; c <= 126; ++c) everyTextChar.push_back(static_cast<char>(c));
  const std::string cases[] = {
      "HELLO WORLD",
      "hello world",
      "Hello World, Mixed Case",
      "aBcDeFgHiJ kLmNoP",
      "a#b a!b a!!b ##$$%% a.1 A.b",
      ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
      "&+%=^#",
      everyTextChar,
      "tab\there\r\nline\nfeed\rreturn\t\t\r\n\r\n",
      "\t",
      "\n",
      "x",
      "A",
      // Every latch between two sub-modes ("&" is Mixed only, ";" Punctuation only).
      "Abc",
      "A&&",
      "A;;",
      "aBC",
      "a&&",
      "a;;",
      "&&AB",
      "&&ab",
      "&&;;",
      ";;AB",
      ";;ab",
      ";;&&",
  };
  for (const std::string& c : cases) expectRoundTrip(c);
}

TEST(RoundTrip, DigitRuns) {
  for (std::size_t n : {1u, 7u, 8u, 13u, 44u, 45u, 88u, 89u, 300u}) {
    const std::string d = digits(n);
    for (const std::string& text :
         {d, "ab" + d, d + "cd", "ab" + d + "cd", "\xE9\xE8" + d, d + "\xE9\xE8", "\xE9" + d,
          d + "\xE9", std::string(n, '0'), "0" + d}) {
      expectRoundTrip(text);
    }
  }
}

TEST(RoundTrip, ByteRunsAroundTextAndDigits) {
  for (std::size_t n = 1; n <= 13; ++n) {
    const std::string b = highBytes(n);
    for (const std::string& text :
         {b, b + "abc", "abc" + b, b + "12345678", "12345678" + b, "abc" + b + "def",
          "12345678" + b + "12345678", "ABC" + b + "12345678", "12345678" + b + "abc", b + "a" + b,
          b + "1" + b}) {
      expectRoundTrip(text);
    }
  }
  expectRoundTrip(std::string("\x00\x01\x02\x03\x04\x05", 6));
}

TEST(RoundTrip, LongMixedText) {
  std::mt19937 random(1000);
  const std::string pieces[] = {"The quick brown fox ",
                                "JUMPS ",
                                "over 13 lazy dogs; ",
                                "1234567890123 ",
                                "\xE9t\xE9 ",
                                "\xA9\xAE\xB0\x80",
                                "\t\r\n",
                                "e-mail: someone@example.org ",
                                "#42 ",
                                "\xFF\xFE\xFD\xFC\xFB\xFA"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string text;
  while (text.size() < 1000) text += pieces[pick(random)];
  text.resize(1000);
  expectRoundTrip(text);
}

TEST(RoundTrip, LargestAutomaticSymbol) {
  expectRoundTrip(std::string(1720, 'A'));  // level lowered to 4, 14 columns, 64 rows
}

TEST(RoundTrip, RandomTexts) {
  std::mt19937 random(15438);
  std::uniform_int_distribution<std::size_t> length(1, 400);
  // Bias towards the classes that switch modes: digits, letters, punctuation, high bytes.
  const std::string alphabet = "0123456789012345678901234567890123456789abcdeABCDE ,.;#\t\r\n";
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> fromAlphabet(0, alphabet.size() - 1);
  std::bernoulli_distribution biased(0.7);
  for (int i = 0; i < 150; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text) {
      c = biased(random) ? alphabet[fromAlphabet(random)] : static_cast<char>(anyByte(random));
    }
    expectRoundTrip(text);
  }
}

// Why a lone byte after digits is latched: the byte shift is defined only while text compaction
// is in force, and a decoder does not read it after a numeric run.
TEST(RoundTrip, ByteShiftAfterDigitsIsNotRead) {
  const auto symbolOf = [](Codewords data) {
    const std::int16_t level = 2, columns = 2;
    padSymbol(data, level, columns);
    appendErrorCorrection(data, level);
    return buildGlyphString(data, level, columns);
  };
  const std::string text = "12345678\xE9";
  EXPECT_EQ(decode(symbolOf({902, 138, 628, 478, 901, 233})), text);
  EXPECT_NE(decode(symbolOf({902, 138, 628, 478, 913, 233})), text);
}

}  // namespace
}  // namespace halvorin::pdf417
