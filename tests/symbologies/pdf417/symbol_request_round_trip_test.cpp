// Symbols of the host's entry read back by a real decoder: every text in every script comes back
// as exactly itself, what the encoder says a reader shows is what zxing-cpp shows, the level
// zxing-cpp reports is the one chosen, and our ECI and codewords stand beside zint's.
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph_bitmap.h"
#include "glyph_reader.h"
#include "halvorin/runtime/text.h"
#include "symbologies/pdf417/eci.h"
#include "symbologies/pdf417/symbol_request.h"
#include "test_text.h"
#include "zint_symbol.h"

namespace halvorin::pdf417 {
namespace {

using runtime::fromUtf8;
using test::printable;

struct Reading {
  bool read = false;
  std::string text;  // with its ECI applied
  bool hasEci = false;
  std::string ecLevel;
};

// Without an ECI a reader is to take the bytes as ISO/IEC 8859-1; zxing-cpp 1.4 guesses among
// ISO/IEC 8859-1, UTF-8 and Shift_JIS unless told, so it is told.
Reading decode(const std::u16string& glyphs) {
  const test::Bitmap bitmap = test::renderGlyphString(glyphs);
  const ZXing::ImageView image(bitmap.pixels.data(), bitmap.width, bitmap.height,
                               ZXing::ImageFormat::Lum);
  const ZXing::Result result = ZXing::ReadBarcode(
      image,
      ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417).setCharacterSet("ISO-8859-1"));
  if (!result.isValid()) return {};
  return {true, result.text(), result.hasECI(), result.ecLevel()};
}

EncodedSymbol encodeText(const std::string& utf8, Encoding encoding) {
  SymbolRequest request;
  request.text = fromUtf8(utf8);
  request.encoding = encoding;
  return encodeSymbol(request);
}

// The code page holds the text and a reader shows its bytes as the text: not so for the code
// page's characters of 0x80 to 0x9F, which a reader without an ECI takes for control codes.
bool codePageReadsAsText(const std::string& utf8) {
  const EncodedSymbol symbol = encodeText(utf8, Encoding::CodePage);
  return symbol.replaced.empty() && symbol.readerText == utf8;
}

const char* name(Encoding encoding) {
  switch (encoding) {
    case Encoding::Auto:
      return "auto";
    case Encoding::Utf8:
      return "utf8";
    case Encoding::CodePage:
      return "codepage";
  }
  return "?";
}

struct ScriptText {
  const char* script;
  const char* text;
};

const ScriptText kScripts[] = {
    {"ASCII", "Ticket 4711, seat 12B, gate C"},
    {"Latin-1", "Ærøskøbing, Tromsø, Ålesund; Größe"},
    {"Latin with diacritics", "Příliš žluťoučký kůň úpěl ďábelské ódy"},
    {"Greek", "Καλημέρα κόσμε, εισιτήριο"},
    {"Cyrillic", "Съешь же ещё этих мягких французских булок"},
    {"Hebrew", "שלום עולם, כרטיס"},
    {"Arabic", "مرحبا بالعالم، تذكرة"},
    {"CJK", "东京到大阪的车票"},
    {"Japanese kana", "きっぷ カタカナ ひらがな"},
    {"Hangul", "안녕하세요 세계, 승차권"},
    {"Thai", "สวัสดีชาวโลก ตั๋ว"},
    {"Emoji beyond the basic plane", "Ticket 🎫 to 🚆 ok 👍🏽"},
    {"code page 1252 specials", "Price “49 €” – ok… ‘x’ • ™ Š Œ ž Ÿ † ‰ ƒ —"},
    {"code page 1252 and Latin-1", "Café “Übersee” — 12,50 €"},
    {"Mixed beyond the code page", "Price “49 €” → Ωμέγα"},
    {"Controls and digits", "Line 1\r\nLine 2\t12345678901234 ∑"},
};

TEST(SymbolRequestRoundTrip, EveryScriptReadsBackExactly) {
  for (const ScriptText& s : kScripts) {
    std::vector<Encoding> encodings = {Encoding::Auto, Encoding::Utf8};
    if (codePageReadsAsText(s.text)) encodings.push_back(Encoding::CodePage);
    for (Encoding encoding : encodings) {
      const EncodedSymbol symbol = encodeText(s.text, encoding);
      const Reading reading = decode(symbol.glyphs);
      ASSERT_TRUE(reading.read) << s.script << ", " << name(encoding);
      EXPECT_EQ(reading.text, s.text) << s.script << ", " << name(encoding);
      EXPECT_EQ(symbol.readerText, reading.text) << s.script << ", " << name(encoding);
      EXPECT_EQ(reading.hasEci, symbol.eci.has_value()) << s.script << ", " << name(encoding);
    }
  }
}

// The component's symbol of a text beyond the code page: what the encoder says a reader shows,
// "?" and control codes included, is what zxing-cpp shows. This is what a verification compares.
TEST(SymbolRequestRoundTrip, CodePageSymbolReadsAsTheEncoderSays) {
  for (const ScriptText& s : kScripts) {
    const EncodedSymbol symbol = encodeText(s.text, Encoding::CodePage);
    const Reading reading = decode(symbol.glyphs);
    ASSERT_TRUE(reading.read) << s.script;
    EXPECT_EQ(symbol.readerText, reading.text) << s.script;
    EXPECT_EQ(reading.text == s.text, symbol.replaced.empty() && symbol.readerText == s.text)
        << s.script;
  }
}

TEST(SymbolRequestRoundTrip, TicketOf257Bytes) {
  std::string ticket =
      "Billett/Билет/乗車券/Εισιτήριο: Oslo S → Bergen, 2026-12-24 07:25, vogn 3 sete 42, "
      "Ærlig pris 49 €. Пассажир: Иван Петров. 座席: 指定席。 Καλό ταξίδι! Ref ";
  ASSERT_LE(ticket.size(), 257u);
  ticket.append(257 - ticket.size(), 'X');
  ASSERT_EQ(ticket.size(), 257u);
  for (Encoding encoding : {Encoding::Auto, Encoding::Utf8}) {
    const EncodedSymbol symbol = encodeText(ticket, encoding);
    EXPECT_EQ(symbol.eci, kEciUtf8);
    const Reading reading = decode(symbol.glyphs);
    ASSERT_TRUE(reading.read) << name(encoding);
    EXPECT_EQ(reading.text, ticket) << name(encoding);
  }
}

TEST(SymbolRequestRoundTrip, LevelsAndDimensionsAsAReaderFindsThem) {
  struct Case {
    std::optional<std::int16_t> level, columns, rows;
  };
  const Case cases[] = {
      {{}, {}, {}}, {0, {}, {}}, {1, {}, {}},  {4, 6, {}},  {8, {}, {}}, {{}, 1, {}},
      {{}, 30, {}}, {{}, {}, 3}, {{}, {}, 90}, {6, 12, 40}, {2, 3, 60},  {5, {}, 20},
  };
  const std::string text = "Oslo S → Bergen, 49 €, vogn 3 sete 42";
  for (const Case& c : cases) {
    SymbolRequest request;
    request.text = fromUtf8(text);
    request.level = c.level;
    request.columns = c.columns;
    request.rows = c.rows;
    const EncodedSymbol symbol = encodeSymbol(request);
    const std::string label = "level " + std::to_string(c.level.value_or(-1)) + ", columns " +
                              std::to_string(c.columns.value_or(0)) + ", rows " +
                              std::to_string(c.rows.value_or(0));
    const Reading reading = decode(symbol.glyphs);
    ASSERT_TRUE(reading.read) << label;
    EXPECT_EQ(reading.text, text) << label;
    EXPECT_EQ(reading.ecLevel, std::to_string(symbol.level)) << label;
    const test::SymbolReading layout = test::readSymbol(symbol.glyphs);
    EXPECT_EQ(layout.columns, symbol.columns) << label;
    EXPECT_EQ(layout.rows, symbol.rows) << label;
    if (c.level) {
      EXPECT_EQ(symbol.level, *c.level) << label;
    }
    if (c.columns) {
      EXPECT_EQ(symbol.columns, *c.columns) << label;
    }
    if (c.rows) {
      EXPECT_EQ(symbol.rows, *c.rows) << label;
    }
  }
}

// zint, given the same ECI, level and columns, puts the same ECI codewords first; where both
// compact the bytes alike (a single run of bytes), its data codewords are ours exactly.
TEST(SymbolRequestRoundTrip, EciAndCodewordsBesideZint) {
  struct Case {
    const char* text;
    Encoding encoding;
    bool sameCompaction;
  };
  const Case cases[] = {
      {"Съешь", Encoding::Auto, true},           {"東京大阪", Encoding::Auto, true},
      {"€€€“”", Encoding::Auto, true},           {"Price “49 €” – ok", Encoding::Auto, false},
      {"Καλημέρα κόσμε", Encoding::Utf8, false}, {"ABC", Encoding::Utf8, false},
  };
  for (const Case& c : cases) {
    const EncodedSymbol ours = encodeText(c.text, c.encoding);
    ASSERT_TRUE(ours.eci.has_value()) << c.text;
    std::string why;
    const auto zint = test::zintGlyphString({c.text, *ours.eci, ours.level, ours.columns}, why);
    ASSERT_TRUE(zint.has_value()) << why;
    const test::SymbolReading theirs = test::readSymbol(*zint);
    const test::SymbolReading mine = test::readSymbol(ours.glyphs);
    ASSERT_EQ(theirs.fault, "") << c.text;
    const Codewords eci = eciCodewords(*ours.eci);
    ASSERT_GE(theirs.data.size(), eci.size());
    EXPECT_EQ(Codewords(theirs.data.begin(), theirs.data.begin() + static_cast<long>(eci.size())),
              eci)
        << c.text;
    if (c.sameCompaction) {
      EXPECT_EQ(theirs.codewords, mine.codewords) << c.text;
    }
    EXPECT_EQ(decode(*zint).text, c.text) << c.text;
  }
}

// ECIs past 899 take 926 and two codewords, or 925 and one: zint writes them as we do.
TEST(SymbolRequestRoundTrip, LargeEcisBesideZint) {
  for (std::int32_t eci : {900, 123456, 810899, 810900, 811799}) {
    SymbolRequest request;
    request.bytes = "ABC";
    request.eci = eci;
    const EncodedSymbol ours = encodeSymbol(request);
    std::string why;
    const auto zint = test::zintGlyphString({"ABC", eci, ours.level, ours.columns}, why);
    ASSERT_TRUE(zint.has_value()) << eci << ": " << why;
    const Codewords data = test::readSymbol(*zint).data;
    const Codewords expected = eciCodewords(eci);
    ASSERT_GE(data.size(), expected.size());
    EXPECT_EQ(Codewords(data.begin(), data.begin() + static_cast<long>(expected.size())), expected)
        << eci;
    EXPECT_FALSE(ours.readerText.has_value()) << eci;
  }
}

}  // namespace
}  // namespace halvorin::pdf417
