// Validation and encoding: the text to the symbol values, and the texts refused.
#include "symbologies/code39/encode_code39.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"
#include "symbologies/code39/code39_tables.h"
#include "symbologies/code39/validate_code39.h"

namespace halvorin::code39 {
namespace {

using ::testing::ElementsAreArray;
using testing::errorNumberOf;

// Validates and encodes as the entry does, on a state of its own.
Code39State encoded(std::u16string text, bool withCheckSum) {
  Code39State state;
  BuildCode39Table(state);
  state.DataText = std::move(text);
  state.WithCheckSum = withCheckSum;
  ValidateCode39Text(state);
  EncodeCode39(state);
  return state;
}

struct Case {
  std::u16string text;
  std::vector<std::int16_t> values;     // without the check character
  std::vector<std::int16_t> withCheck;  // with it
};

class EncodeCode39Test : public ::testing::TestWithParam<Case> {};

TEST_P(EncodeCode39Test, GivesTheSymbolValues) {
  EXPECT_THAT(encoded(GetParam().text, false).SymbolValues, ElementsAreArray(GetParam().values));
  EXPECT_THAT(encoded(GetParam().text, true).SymbolValues, ElementsAreArray(GetParam().withCheck));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeCode39Test,
    ::testing::Values(
        Case{u"CODE39", {43, 12, 24, 13, 14, 3, 9, 43}, {43, 12, 24, 13, 14, 3, 9, 32, 43}},
        // Asterisks are dropped, wherever they stand.
        Case{u"*ABC*", {43, 10, 11, 12, 43}, {43, 10, 11, 12, 33, 43}},
        Case{u"A*B**C", {43, 10, 11, 12, 43}, {43, 10, 11, 12, 33, 43}},
        Case{u"A B", {43, 10, 38, 11, 43}, {43, 10, 38, 11, 16, 43}},
        Case{u"", {43, 43}, {43, 0, 43}}, Case{u"***", {43, 43}, {43, 0, 43}},
        // The asterisks go before the length is taken.
        Case{std::u16string(40000, u'*'), {43, 43}, {43, 0, 43}},
        Case{u"-. $/+%",
             {43, 36, 37, 38, 39, 40, 41, 42, 43},
             {43, 36, 37, 38, 39, 40, 41, 42, 273 % 43, 43}},
        // A sum that is a multiple of 43 gives the check value 0, still appended.
        Case{u"Z8", {43, 35, 8, 43}, {43, 35, 8, 0, 43}}));

TEST(ValidateCode39Text, DropsEveryAsteriskFromTheText) {
  const Code39State state = encoded(u"*A*B*", false);
  EXPECT_EQ(state.DataText, u"AB");
}

struct Refused {
  const char* name;
  std::u16string text;
};

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, RaisesTheCode39Error) {
  try {
    encoded(GetParam().text, false);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040201u));
    EXPECT_EQ(e.source(), u"Bar 39");
    EXPECT_EQ(e.description(), u"An Invalid Character Found in Bar Text");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    ::testing::Values(Refused{"LowerCase", u"code39"}, Refused{"OneLowerCaseLetter", u"CODe39"},
                      Refused{"Accented", u"CAF\u00c9"}, Refused{"Underscore", u"A_B"},
                      Refused{"Tab", u"A\tB"}, Refused{"Nul", std::u16string(u"A\0B", 3)},
                      Refused{"LoneSurrogate", u"A\xd800"}, Refused{"AfterAsterisks", u"**a**"}),
    [](const auto& p) { return p.param.name; });

TEST(ValidateCode39Text, ATextOver32767CharactersOverflowsAtItsLength) {
  EXPECT_EQ(encoded(std::u16string(32767, u'0'), false).SymbolValues.size(), 32769u);
  // The length is taken before any character is looked at: an invalid one is not reached.
  std::u16string text(32768, u'0');
  text[0] = u'a';
  EXPECT_EQ(errorNumberOf([&] { encoded(text, false); }), 6);
}

TEST(EncodeCode39, TheSixteenBitValueSumOverflowsAtThe781stPercentSign) {
  // 780 × 42 = 32,760 fits; one more is 32,802.
  const Code39State state = encoded(std::u16string(780, u'%'), true);
  EXPECT_EQ(state.SymbolValues.size(), 783u);
  EXPECT_EQ(state.SymbolValues[781], 32760 % 43);
  EXPECT_EQ(errorNumberOf([] { encoded(std::u16string(781, u'%'), false); }), 6);
}

TEST(EncodeCode39, EachEncodingStartsAfresh) {
  Code39State state = encoded(u"ABC", true);
  state.DataText.assign(1, u'A');  // assigning a literal trips a false gcc 12 -Wrestrict
  state.WithCheckSum = false;
  EncodeCode39(state);
  EXPECT_THAT(state.SymbolValues, ElementsAreArray<std::int16_t>({43, 10, 43}));
}

}  // namespace
}  // namespace halvorin::code39
