// The host's entry to the encoder: which bytes and ECI a text gets, the dimensions chosen for the
// options asked, the refusals and their limits, and the component's own symbol wherever the
// request leaves the text as the component would draw it.
#include "symbologies/pdf417/symbol_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "glyph_reader.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "symbologies/pdf417/eci.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using runtime::fromUtf8;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::u16string componentSymbol(const std::u16string& text) {
  std::int16_t level = -1, columns = 0, code = 0;
  return EncodePDF417(text, level, columns, code);
}

SymbolRequest textRequest(const std::string& utf8, Encoding encoding) {
  SymbolRequest request;
  request.text = fromUtf8(utf8);
  request.encoding = encoding;
  return request;
}

// The data codewords a reader finds (ECI and data, padding included).
Codewords dataOf(const EncodedSymbol& symbol) {
  const test::SymbolReading reading = test::readSymbol(symbol.glyphs);
  EXPECT_EQ(reading.fault, "");
  return reading.data;
}

TEST(SymbolRequest, TextsAReaderShowsWithoutAnEciAreTheComponentsSymbol) {
  const char* const texts[] = {
      "ABC",
      "Ticket 4711, seat 12B",
      "hello\tworld\r\n",
      "1234567890123",
      "Ærøskøbing – no",
      "Ærøskøbing, Tromsø, Ålesund",
      "café crème £5 ½ ©",
      "ÿ\xC2\xA0!",
  };
  for (const char* utf8 : texts) {
    const std::u16string text = fromUtf8(utf8);
    const bool latin1 = std::u16string(text).find(u'–') == std::u16string::npos;
    if (latin1) {
      const EncodedSymbol automatic = encodeSymbol(textRequest(utf8, Encoding::Auto));
      EXPECT_EQ(automatic.glyphs, componentSymbol(text)) << utf8;
      EXPECT_EQ(automatic.eci, std::nullopt) << utf8;
      EXPECT_EQ(automatic.readerText, utf8);
    }
    // The code page is the component's symbol for every text.
    EXPECT_EQ(encodeSymbol(textRequest(utf8, Encoding::CodePage)).glyphs, componentSymbol(text))
        << utf8;
  }
}

TEST(SymbolRequest, EncodingChosenForEachText) {
  struct Case {
    const char* text;
    Encoding encoding;
    std::optional<std::int32_t> eci;
    std::string bytes;  // what the symbol holds after its ECI
  };
  const Case cases[] = {
      {"AB", Encoding::Auto, std::nullopt, "AB"},
      {"é", Encoding::Auto, std::nullopt, "\xE9"},
      {"€5", Encoding::Auto, kEciCodePage1252,
       "\x80"
       "5"},
      {"“a” – b…", Encoding::Auto, kEciCodePage1252,
       "\x93"
       "a\x94 \x96 b\x85"},
      {"é€", Encoding::Auto, kEciCodePage1252, "\xE9\x80"},
      {"€→", Encoding::Auto, kEciUtf8, "\xE2\x82\xAC\xE2\x86\x92"},
      {"Ω", Encoding::Auto, kEciUtf8, "\xCE\xA9"},
      // A C1 control is no character of the code page's own: UTF-8 keeps it.
      {"\xC2\x81", Encoding::Auto, kEciUtf8, "\xC2\x81"},
      {"AB", Encoding::Utf8, kEciUtf8, "AB"},
      {"é", Encoding::Utf8, kEciUtf8, "\xC3\xA9"},
      {"€→", Encoding::CodePage, std::nullopt, "\x80?"},
  };
  for (const Case& c : cases) {
    const EncodedSymbol symbol = encodeSymbol(textRequest(c.text, c.encoding));
    EXPECT_EQ(symbol.eci, c.eci) << c.text;
    SymbolRequest bytes;
    bytes.bytes = c.bytes;
    bytes.eci = c.eci;
    EXPECT_EQ(symbol.glyphs, encodeSymbol(bytes).glyphs) << c.text;
  }
}

TEST(SymbolRequest, WhatAReaderShows) {
  struct Case {
    const char* text;
    Encoding encoding;
    std::string shown;
  };
  const Case cases[] = {
      {"Price “49 €” – ok", Encoding::Auto, "Price “49 €” – ok"},
      {"Grüße → Ωμέγα 🎫", Encoding::Auto, "Grüße → Ωμέγα 🎫"},
      {"Grüße → Ωμέγα 🎫", Encoding::Utf8, "Grüße → Ωμέγα 🎫"},
      {"Grüße → Ωμέγα 🎫", Encoding::CodePage, "Grüße ? ????? ??"},
      // Without an ECI a reader takes the code page's 0x80 to 0x9F for control codes.
      {"“49 €”", Encoding::CodePage,
       "\xC2\x93"
       "49 \xC2\x80\xC2\x94"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeSymbol(textRequest(c.text, c.encoding)).readerText, c.shown) << c.text;
  }
}

TEST(SymbolRequest, CharactersTheCodePageLacksAreReportedByCharacter) {
  const EncodedSymbol symbol = encodeSymbol(textRequest("a→b🎫?€", Encoding::CodePage));
  ASSERT_EQ(symbol.replaced.size(), 2u);
  EXPECT_EQ(symbol.replaced[0], (ReplacedCharacter{2, U'→'}));
  EXPECT_EQ(symbol.replaced[1], (ReplacedCharacter{4, U'🎫'}));
  // The character beyond the basic plane is two code units, each a "?", as the component draws.
  EXPECT_EQ(symbol.readerText, "a?b???\xC2\x80");
  EXPECT_TRUE(encodeSymbol(textRequest("a→b🎫", Encoding::Auto)).replaced.empty());
}

TEST(SymbolRequest, EciCodewordsAndWhereTheyGo) {
  struct Case {
    std::int32_t eci;
    std::vector<Codeword> codewords;
  };
  const Case cases[] = {
      {0, {927, 0}},
      {3, {927, 3}},
      {26, {927, 26}},
      {899, {927, 899}},
      {900, {926, 0, 0}},
      {123456, {926, 136, 156}},
      {810899, {926, 899, 899}},
      {810900, {925, 0}},
      {811799, {925, 899}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(eciCodewords(c.eci), ElementsAreArray(c.codewords)) << c.eci;
    SymbolRequest request;
    request.bytes = "AB";
    request.eci = c.eci;
    const EncodedSymbol symbol = encodeSymbol(request);
    // Right after the length descriptor, then the data as the component compacts it.
    Codewords expected = c.codewords;
    expected.push_back(1);  // "AB": values 0 and 1
    const Codewords data = dataOf(symbol);
    ASSERT_GE(data.size(), expected.size());
    EXPECT_THAT(Codewords(data.begin(), data.begin() + static_cast<long>(expected.size())),
                ElementsAreArray(expected))
        << c.eci;
    EXPECT_EQ(symbol.dataCodewords, static_cast<int>(expected.size()));
  }
}

TEST(SymbolRequest, BytesWithoutAnEciAreTheComponentsSymbolOfTheirCodes) {
  std::string every;
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  for (const std::string& bytes : {std::string("AB"), test::highBytes(40), every}) {
    SymbolRequest request;
    request.bytes = bytes;
    EXPECT_EQ(encodeSymbol(request).glyphs, componentSymbol(test::ansiText(bytes)));
  }
}

// What the symbol's own row indicators say, against what the encoder reports.
TEST(SymbolRequest, DimensionsForTheOptionsAsked) {
  struct Case {
    std::size_t letters;  // a text of capital letters: two to a codeword
    std::optional<std::int16_t> level, columns, rows;
    std::int16_t expectLevel, expectColumns, expectRows;
    bool lowered;
  };
  const Case cases[] = {
      {3, {}, {}, {}, 2, 1, 11, false},     // the component's choice
      {3, 0, {}, {}, 0, 1, 5, false},       // 2 data, descriptor, 2 error correction
      {3, 8, {}, {}, 8, 10, 52, false},     // 515 codewords in automatic columns
      {3, {}, 30, {}, 2, 30, 3, false},     // padded to three rows
      {3, {}, {}, 3, 2, 4, 3, false},       // 11 codewords: the fewest columns for 3 rows
      {3, {}, {}, 90, 2, 1, 90, false},     // padded to the rows asked
      {3, 5, 4, 20, 5, 4, 20, false},       // everything fixed
      {200, {}, 3, {}, 3, 3, 39, false},    // 100 data, 16 error correction
      {200, {}, {}, 10, 3, 12, 10, false},  // 117 codewords in 10 rows
      {1720, {}, {}, {}, 4, 14, 64, true},  // the component lowers the level
      {1720, 6, 30, {}, 4, 30, 30, true},   // a level asked is lowered too
      {1720, 6, {}, {}, 5, 16, 58, true},   // as little as some column count allows
      {1000, 7, {}, 90, 7, 9, 90, false},   // 757 codewords: 9 columns of 85 rows, padded
      {1720, 6, {}, 90, 4, 10, 90, true},   // level 5 would need 925: 11 columns of 85 rows
      // The component refuses it: 15 automatic columns make 930 at level 1; 16 hold 928.
      {1822, {}, {}, {}, 3, 16, 58, true},
  };
  for (const Case& c : cases) {
    SymbolRequest request;
    request.text = std::u16string(c.letters, u'A');
    request.level = c.level;
    request.columns = c.columns;
    request.rows = c.rows;
    const EncodedSymbol symbol = encodeSymbol(request);
    const test::SymbolReading reading = test::readSymbol(symbol.glyphs);
    const std::string name = std::to_string(c.letters) + " letters";
    ASSERT_EQ(reading.fault, "") << name;
    EXPECT_EQ(reading.level, c.expectLevel) << name;
    EXPECT_EQ(reading.columns, c.expectColumns) << name;
    EXPECT_EQ(reading.rows, c.expectRows) << name;
    EXPECT_EQ(symbol.level, reading.level) << name;
    EXPECT_EQ(symbol.columns, reading.columns) << name;
    EXPECT_EQ(symbol.rows, reading.rows) << name;
    EXPECT_EQ(symbol.codewords, reading.rows * reading.columns) << name;
    EXPECT_EQ(symbol.levelLowered, c.lowered) << name;
  }
}

TEST(SymbolRequest, Refusals) {
  struct Case {
    SymbolRequest request;
    std::string description;
  };
  const auto letters = [](std::size_t n) { return std::u16string(n, u'A'); };
  const auto with = [](std::u16string text, std::optional<std::int16_t> level,
                       std::optional<std::int16_t> columns, std::optional<std::int16_t> rows) {
    SymbolRequest r;
    r.text = std::move(text);
    r.level = level;
    r.columns = columns;
    r.rows = rows;
    return r;
  };
  SymbolRequest bytesAndText = with(u"A", {}, {}, {});
  bytesAndText.bytes = "B";
  SymbolRequest eciWithText = with(u"A", {}, {}, {});
  eciWithText.eci = 26;
  SymbolRequest eciTooLarge;
  eciTooLarge.bytes = "B";
  eciTooLarge.eci = 811800;
  SymbolRequest noBytes;
  noBytes.bytes = "";
  const Case cases[] = {
      {with(u"", {}, {}, {}), "There is nothing to encode: the text is empty"},
      {noBytes, "There is nothing to encode: the text is empty"},
      {with(u"A", 9, {}, {}), "The error-correction level is 9: it must lie between 0 and 8"},
      {with(u"A", -1, {}, {}), "The error-correction level is -1: it must lie between 0 and 8"},
      {with(u"A", {}, 0, {}), "The column count is 0: it must lie between 1 and 30"},
      {with(u"A", {}, 31, {}), "The column count is 31: it must lie between 1 and 30"},
      {with(u"A", {}, {}, 2), "The row count is 2: it must lie between 3 and 90"},
      {with(u"A", {}, {}, 91), "The row count is 91: it must lie between 3 and 90"},
      {eciTooLarge, "The ECI is 811800: it must lie between 0 and 811799"},
      {eciWithText, "An ECI goes with bytes: a text's ECI follows from its encoding"},
      {bytesAndText, "Give the text or the bytes to encode, not both"},
      {with(letters(400), {}, 2, {}),
       "Too much data for 2 columns: they hold at most 180 codewords, and the data needs 233 at "
       "error-correction level 4"},
      {with(letters(1900), {}, {}, {}),
       "Too much data for a PDF417 symbol: it holds at most 928 codewords, and the data needs 955 "
       "at error-correction level 1 (960 in whole rows of 15)"},
      {with(letters(400), {}, {}, 5),
       "Too much data for 5 rows: they hold at most 150 codewords, and the data needs 233 at "
       "error-correction level 4"},
      {with(letters(40), {}, 4, 5),
       "Too much data for 4 columns of 5 rows: they hold 20 codewords, and the data needs 29 at "
       "error-correction level 2"},
      {with(letters(10), {}, 11, 90),
       "11 columns of 90 rows make 990 codewords, and a PDF417 symbol holds at most 928"},
      {with(std::u16string(2711, u'1'), {}, {}, {}),
       "Too much data for a PDF417 symbol: 2711 bytes, and a symbol holds at most 2710 digits, "
       "1850 letters or 1108 other bytes"},
  };
  for (const Case& c : cases) {
    try {
      (void)encodeSymbol(c.request);
      ADD_FAILURE() << "no refusal: " << c.description;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number(), runtime::kObjectError) << c.description;
      EXPECT_EQ(e.source(), u"PDF417") << c.description;
      if (!c.description.empty()) {
        EXPECT_EQ(runtime::toUtf8(e.description()), c.description);
      }
    }
  }
}

TEST(SymbolRequest, LoneSurrogateIsNoCharacter) {
  for (Encoding encoding : {Encoding::Auto, Encoding::Utf8}) {
    SymbolRequest request;
    request.text =
        u"ab\xD83C"
        u"c";
    request.encoding = encoding;
    try {
      (void)encodeSymbol(request);
      ADD_FAILURE() << "no refusal";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(runtime::toUtf8(e.description()),
                "Character 3 is U+D83C, half of a surrogate pair: it is no character");
    }
  }
  // The code page draws it as "?", as the component does.
  SymbolRequest request;
  request.text =
      u"ab\xD83C"
      u"c";
  request.encoding = Encoding::CodePage;
  EXPECT_EQ(encodeSymbol(request).glyphs, componentSymbol(request.text));
}

}  // namespace
}  // namespace halvorin::pdf417
