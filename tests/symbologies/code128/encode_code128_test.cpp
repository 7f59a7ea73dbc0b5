#include "symbologies/code128/encode_code128.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "halvorin/runtime/error.h"
#include "symbologies/code128/code128_tables.h"

namespace halvorin::code128 {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::int16_t> encode(const std::u16string& text) {
  Code128State state;
  BuildCode128Table(state);
  EncodeCode128(state, text);
  return state.SymbolValues;
}

struct Case {
  std::u16string text;
  std::vector<std::int16_t> values;
};

class EncodeCode128Test : public ::testing::TestWithParam<Case> {};

TEST_P(EncodeCode128Test, GivesTheSymbolValues) {
  EXPECT_THAT(encode(GetParam().text), ElementsAreArray(GetParam().values));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedResults, EncodeCode128Test,
    ::testing::Values(Case{u"1234", {105, 12, 34, 82, 106, 107}},
                      Case{u"AB", {104, 33, 34, 102, 106, 107}},
                      Case{u"AB12", {104, 33, 34, 99, 12, 35, 106, 107}},
                      Case{u"A12B", {104, 33, 99, 12, 100, 34, 14, 106, 107}},
                      Case{u"12345", {105, 12, 34, 100, 21, 54, 106, 107}},
                      Case{u" S",
                           {104, 0, 51, 0, 106, 107}},  // a check value of 0 is still appended
                      Case{u"", {105, 2, 106, 107}},
                      Case{u"7", {104, 23, 24, 106, 107}},  // a lone digit goes into set B
                      Case{u"a", {104, 65, 66, 106, 107}},  // lower case keeps its own value
                      Case{u"07", {105, 7, 9, 106, 107}},   // the pair 0, 7 is the value 7
                      Case{u"1A", {104, 17, 33, (104 + 17 + 66) % 103, 106, 107}},
                      Case{u"~", {104, 94, (104 + 94) % 103, 106, 107}}));

TEST(EncodeCode128, ACharacterOutsideSetBIsHeldAsMinusOne) {
  EXPECT_THAT(encode(u"A\u00e9"),
              ElementsAreArray<std::int16_t>({104, 33, -1, (104 + 33 - 2) % 103, 106, 107}));
  EXPECT_EQ(encode(u"\t")[1], -1);
  EXPECT_EQ(encode(u"\x7f")[1], -1);
}

TEST(EncodeCode128, TheResultDependsOnTheTextAlone) {
  Code128State state;
  BuildCode128Table(state);
  EncodeCode128(state, u"AB12");
  const auto first = state.SymbolValues;
  EncodeCode128(state, u"AB12");
  EXPECT_EQ(state.SymbolValues, first);
  EXPECT_EQ(state.SymbolValues.front(), kStartB);
}

TEST(EncodeCode128, ATextOver32767CharactersOverflowsBeforeAnyValue) {
  Code128State state;
  BuildCode128Table(state);
  state.SymbolValues = {1, 2, 3};
  try {
    EncodeCode128(state, std::u16string(32768, u'A'));
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_TRUE(state.SymbolValues.empty());
  // Spaces weigh nothing, so the longest text stays within the 32-bit weighted sum.
  EXPECT_EQ(encode(std::u16string(32767, u' ')).size(), 32767u + 4);
}

TEST(EncodeCode128, AWeightedSumBeyond32BitsOverflows) {
  try {
    encode(std::u16string(12000, u'A'));  // about 33 × 12000² / 2
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(Code128Tables, EveryDataPatternIsAValidCode128Character) {
  Code128State state;
  BuildCode128Table(state);
  ASSERT_EQ(state.SymbolPatterns.size(), 108u);
  ASSERT_EQ(state.CharSetB.size(), 95u);
  std::set<std::u16string_view> seen;
  for (std::size_t v = 0; v <= 105; ++v) {
    const auto p = state.SymbolPatterns[v];
    ASSERT_EQ(p.size(), 11u) << v;
    EXPECT_EQ(p.front(), u'1') << v;
    EXPECT_EQ(p.back(), u'0') << v;
    int elements = 1;
    int barModules = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (i && p[i] != p[i - 1]) ++elements;
      if (p[i] == u'1') ++barModules;
    }
    EXPECT_EQ(elements, 6) << v;              // three bars and three spaces
    EXPECT_EQ(barModules % 2, 0) << v;        // Code 128's even bar parity
    EXPECT_TRUE(seen.insert(p).second) << v;  // no two values alike
  }
  // The stop pattern, held as two entries, is the standard's 13 modules.
  EXPECT_EQ(std::u16string(state.SymbolPatterns[106]) + std::u16string(state.SymbolPatterns[107]),
            u"1100011101011");
}

}  // namespace
}  // namespace halvorin::code128
