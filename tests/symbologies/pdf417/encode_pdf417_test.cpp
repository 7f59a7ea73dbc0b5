#include "symbologies/pdf417/encode_pdf417.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "glyph_reader.h"
#include "halvorin/runtime/error.h"
#include "symbologies/pdf417/glyph_string.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using test::repeated;
using ::testing::ElementsAreArray;

struct Encoded {
  std::u16string glyphs;
  Codewords codewords;
  std::int16_t level;
  std::int16_t columns;
  std::int16_t code;
};

// Encodes twice, as glyphs and as codewords, and checks that both agree on every output.
Encoded encode(const std::u16string& text, std::int16_t level = -1, std::int16_t columns = 0) {
  Encoded e{{}, {}, level, columns, -99};
  e.glyphs = EncodePDF417(text, e.level, e.columns, e.code);
  std::int16_t level2 = level, columns2 = columns, code2 = -99;
  e.codewords = buildSymbolCodewords(text, level2, columns2, code2);
  EXPECT_EQ(level2, e.level);
  EXPECT_EQ(columns2, e.columns);
  EXPECT_EQ(code2, e.code);
  EXPECT_EQ(e.glyphs.empty(), e.codewords.empty());
  return e;
}

TEST(EncodePDF417, AbcSymbol) {
  const Encoded e = encode(u"ABC");
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.level, 2);
  EXPECT_EQ(e.columns, 1);
  EXPECT_THAT(e.codewords, ElementsAreArray({3, 1, 89, 320, 141, 106, 119, 6, 4, 236, 485}));

  EXPECT_EQ(e.glyphs.substr(0, 17), u"+*unk*unk*urA*-\r\n");
  EXPECT_EQ(std::count(e.glyphs.begin(), e.glyphs.end(), u'\n'), 11);
  EXPECT_EQ(e.glyphs.size(), 11u * 17u);
  EXPECT_EQ(e.glyphs.substr(e.glyphs.size() - 2), u"\r\n");

  // Each row read back through its own cluster's table: left indicator, codeword, right.
  const auto rows = test::readGlyphString(e.glyphs);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 11u);
  for (std::size_t i = 0; i < rows->size(); ++i) {
    ASSERT_EQ((*rows)[i].size(), 3u);
    EXPECT_EQ((*rows)[i][1], e.codewords[i]) << "row " << i;
  }
  const std::pair<Codeword, Codeword> indicators[] = {{3, 0}, {7, 3}, {0, 7}, {33, 30}};
  for (std::size_t i = 0; i < std::size(indicators); ++i) {
    EXPECT_EQ((*rows)[i].front(), indicators[i].first) << "row " << i;
    EXPECT_EQ((*rows)[i].back(), indicators[i].second) << "row " << i;
  }
}

TEST(RowIndicators, CarryRowsLevelAndColumnsByCluster) {
  // 11 rows, level 2, 1 column: A = 3, B = 7, C = 0.
  EXPECT_EQ(rowIndicators(0, 11, 2, 1), (RowIndicators{3, 0}));
  EXPECT_EQ(rowIndicators(1, 11, 2, 1), (RowIndicators{7, 3}));
  EXPECT_EQ(rowIndicators(2, 11, 2, 1), (RowIndicators{0, 7}));
  EXPECT_EQ(rowIndicators(3, 11, 2, 1), (RowIndicators{33, 30}));
  // The largest symbol: 90 rows, level 8, 30 columns; all indicators stay codewords.
  EXPECT_EQ(rowIndicators(89, 90, 8, 30), (RowIndicators{29 * 30 + 29, 29 * 30 + 26}));
}

// Row indicators worked by hand from their definition, A = (rows - 1) div 3,
// B = 3 level + (rows - 1) mod 3, C = columns - 1, base = 30 (row div 3); left and right are
// base + (A, C) in rows 0, 3, 6, ..., base + (B, A) in rows 1, 4, 7, ... and base + (C, B) in
// rows 2, 5, 8, ...; and read back from the symbol the encoder writes.
TEST(RowIndicators, WorkedExamplesAreWhatTheEncodedSymbolCarries) {
  struct Row {
    std::size_t row;
    Codeword left, right;
  };
  struct Case {
    const char* what;
    std::u16string text;
    std::int16_t level, columns;  // asked for (-1 and 0: automatic)
    int rows, usedLevel, usedColumns;
    std::vector<Row> indicators;
  };
  const Case cases[] = {
      // 3 codewords of data, 8 of error correction: A = 3, B = 7, C = 0.
      {"ABC",
       u"ABC",
       -1,
       0,
       11,
       2,
       1,
       {{0, 3, 0}, {1, 7, 3}, {2, 0, 7}, {3, 33, 30}, {10, 97, 93}}},
      // 1 + 1 + 2 codewords in two columns, padded to the least rows: A = 0, B = 2, C = 1.
      {"the fewest rows", u"AB", 0, 2, 3, 0, 2, {{0, 0, 1}, {1, 2, 0}, {2, 1, 2}}},
      // 1 + 87 + 2 codewords in one column: A = 29, B = 2, C = 0; the last group's base is 870.
      {"the most rows",
       repeated(u'A', 174),
       0,
       1,
       90,
       0,
       1,
       {{0, 29, 0}, {87, 899, 870}, {88, 872, 899}, {89, 870, 872}}},
      // 1 + 1 + 512 codewords in 30 columns, 18 rows: A = 5, B = 26, C = 29.
      {"the most columns, level 8",
       u"AB",
       8,
       30,
       18,
       8,
       30,
       {{0, 5, 29}, {1, 26, 5}, {2, 29, 26}, {15, 155, 179}, {17, 179, 176}}},
      // 1 + 40 + 32 codewords in 6 columns, 13 rows: A = 4, B = 12, C = 5.
      {"level 4 in 6 columns",
       repeated(u'A', 80),
       4,
       6,
       13,
       4,
       6,
       {{0, 4, 5}, {1, 12, 4}, {2, 5, 12}, {12, 124, 125}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Encoded e = encode(c.text, c.level, c.columns);
    ASSERT_EQ(e.code, 0);
    EXPECT_EQ(e.level, c.usedLevel);
    EXPECT_EQ(e.columns, c.usedColumns);
    const auto rows = test::readGlyphString(e.glyphs);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), static_cast<std::size_t>(c.rows));
    for (const Row& r : c.indicators) {
      EXPECT_EQ((*rows)[r.row].front(), r.left) << "row " << r.row;
      EXPECT_EQ((*rows)[r.row].back(), r.right) << "row " << r.row;
    }
    // The reader finds the same dimensions in the indicators.
    const test::SymbolReading reading = test::readSymbol(e.glyphs);
    EXPECT_EQ(reading.fault, "");
    EXPECT_EQ(reading.rows, c.rows);
    EXPECT_EQ(reading.columns, c.usedColumns);
    EXPECT_EQ(reading.level, c.usedLevel);
  }
}

TEST(EncodePDF417, RowsUseTheThreeClustersInTurn) {
  const Encoded e = encode(std::u16string(300, u'q'), -1, 4);
  const auto rows = test::readGlyphString(e.glyphs);
  ASSERT_TRUE(rows.has_value()) << "a row's glyphs are not all from its cluster's table";
  ASSERT_EQ(rows->size() * 4, e.codewords.size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    ASSERT_EQ((*rows)[i].size(), 6u);
    EXPECT_TRUE(std::equal((*rows)[i].begin() + 1, (*rows)[i].end() - 1,
                           e.codewords.begin() + static_cast<std::ptrdiff_t>(4 * i)));
  }
  // Each row is 4c + 13 characters, its line break included.
  EXPECT_EQ(e.glyphs.find(u"\r\n") + 2, 4u * 4u + 13u);
  EXPECT_EQ(e.glyphs.size(), rows->size() * (4u * 4u + 13u));
}

TEST(EncodePDF417, AutomaticLevelThresholds) {
  struct Case {
    std::size_t dataCodewords;
    std::int16_t level;
  };
  const Case cases[] = {{1, 2}, {40, 2}, {41, 3}, {160, 3}, {161, 4}, {320, 4}, {321, 5}, {700, 5}};
  for (const Case& c : cases) {
    // Two capital letters make one codeword.
    const Encoded e = encode(repeated(u'A', 2 * c.dataCodewords));
    EXPECT_EQ(e.level, c.level) << c.dataCodewords;
    EXPECT_EQ(e.code, 0) << c.dataCodewords;
  }
}

TEST(EncodePDF417, LevelLoweredToFit) {
  const Encoded e = encode(repeated(u'A', 1720));  // 860 data codewords
  EXPECT_EQ(e.code, 10);
  EXPECT_EQ(e.level, 4);
  EXPECT_EQ(e.columns, 14);
  EXPECT_EQ(e.codewords.size(), 896u);
  EXPECT_EQ(std::count(e.glyphs.begin(), e.glyphs.end(), u'\n'), 64);
  // Descriptor, 860 data, 3 pads, 32 error-correction codewords.
  EXPECT_EQ(e.codewords[0], 864);
  EXPECT_THAT(std::vector<Codeword>(e.codewords.begin() + 861, e.codewords.begin() + 864),
              ElementsAreArray({900, 900, 900}));
  EXPECT_NE(e.codewords[864], 900);
}

TEST(EncodePDF417, ResultCodes) {
  struct Case {
    const char* what;
    std::u16string text;
    std::int16_t level, columns;  // given
    std::int16_t code, levelOut, columnsOut;
  };
  const Case cases[] = {
      {"empty text", u"", -1, 0, 1, -1, 0},
      {"empty text leaves the parameters", u"", 5, 7, 1, 5, 7},
      {"too many codewords at every level", repeated(u'A', 1822), -1, 0, 2, 0, 15},
      {"too many rows for one column", repeated(u'A', 200), -1, 1, 3, 3, 1},
      {"code 3 replaces code 10", u"ABC", 9, 1, 3, 8, 1},
      {"a level above 8 is lowered", u"ABC", 9, 0, 10, 8, 15},
      // Level 11 would ask for 32 columns; a symbol has at most 30.
      {"automatic columns stay within 30", u"ABC", 11, 0, 10, 8, 30},
  };
  for (const Case& c : cases) {
    const Encoded e = encode(c.text, c.level, c.columns);
    EXPECT_EQ(e.code, c.code) << c.what;
    EXPECT_EQ(e.level, c.levelOut) << c.what;
    EXPECT_EQ(e.columns, c.columnsOut) << c.what;
    if (c.code != 10) {
      EXPECT_TRUE(e.glyphs.empty()) << c.what;
    } else {
      EXPECT_EQ(e.codewords.size() % static_cast<std::size_t>(e.columns), 0u) << c.what;
      EXPECT_LE(e.codewords.size(), 928u) << c.what;
    }
  }
}

TEST(EncodePDF417, CallerColumns) {
  // More than 30 columns is 30; none or a negative count is automatic.
  EXPECT_EQ(encode(repeated(u'x', 400), -1, 31).columns, 30);
  EXPECT_EQ(encode(repeated(u'x', 400), -1, 1000).columns, 30);
  EXPECT_EQ(encode(repeated(u'x', 400), -1, -4).columns, encode(repeated(u'x', 400)).columns);

  // A short text in five columns is padded to three rows.
  const Encoded e = encode(u"A", -1, 5);
  EXPECT_EQ(e.code, 0);
  ASSERT_EQ(e.codewords.size(), 15u);
  EXPECT_THAT(std::vector<Codeword>(e.codewords.begin(), e.codewords.begin() + 7),
              ElementsAreArray({7, 29, 900, 900, 900, 900, 900}));
  EXPECT_EQ(std::count(e.glyphs.begin(), e.glyphs.end(), u'\n'), 3);
}

TEST(EncodePDF417, CallerLevelZeroIsCheckedOnWholeRows) {
  // 925 data codewords and 2 error-correction codewords: 928 before rounding, 935 in 11 columns.
  const std::u16string text = repeated(u'A', 1850);
  const Encoded eleven = encode(text, 0, 11);
  EXPECT_EQ(eleven.code, 2);
  EXPECT_TRUE(eleven.glyphs.empty());
  const Encoded sixteen = encode(text, 0, 16);  // exactly 58 rows
  EXPECT_EQ(sixteen.code, 0);
  EXPECT_EQ(sixteen.codewords.size(), 928u);
}

TEST(EncodePDF417, OverflowOnSixteenBitTotals) {
  std::int16_t level = 14, columns = 0, code = 0;
  try {
    (void)EncodePDF417(u"ABC", level, columns, code);
    FAIL() << "level 14 must overflow the total";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(EncodePDF417, NothingSurvivesBetweenCalls) {
  const Encoded first = encode(u"Hello, world 12345678");
  (void)encode(test::ansiText(std::string(500, '\xE9')));
  const Encoded again = encode(u"Hello, world 12345678");
  EXPECT_EQ(first.glyphs, again.glyphs);
}

}  // namespace
}  // namespace halvorin::pdf417
