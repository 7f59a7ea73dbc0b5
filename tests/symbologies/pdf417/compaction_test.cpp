#include "symbologies/pdf417/compaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"
#include "symbologies/pdf417/text_compaction_table.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using test::ansiText;
using ::testing::ElementsAreArray;

struct Case {
  std::string text;  // code-page bytes
  Codewords data;
};

void expectData(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_THAT(compactText(ansiText(c.text)), ElementsAreArray(c.data)) << '"' << c.text << '"';
  }
}

TEST(Compaction, TextSubModesLatchesAndShifts) {
  expectData({
      {"ABC", {1, 89}},
      {"abc", {810, 32}},
      {"Ab", {27, 59}},
      {"aB", {810, 811}},  // the last character takes the Alpha shift
      {"AbC", {27, 57, 89}},
      {"a#b", {810, 855, 811}},  // latch to Mixed for "#", back to Lower for "b"
      {"a!b", {810, 880, 59}},   // Punctuation shift
      {"a!!b", {810, 865, 310, 897, 59}},
      {"A B", {0 * 30 + 26, 1 * 30 + 29}},        // the space is in Alpha
      {"a.", {27 * 30 + 0, 29 * 30 + 17}},        // "." shifted: Punctuation holds it
      {"a.1", {810, 28 * 30 + 17, 1 * 30 + 29}},  // ".1" share Mixed: a latch, not a shift
      {"A\tB", {0 * 30 + 29, 12 * 30 + 1}},
      {"A\nB", {0 * 30 + 29, 15 * 30 + 1}},  // line feed is Punctuation only
      // CR is followed by LF, which shares Punctuation with it: CR latches to Mixed, its first
      // sub-mode; LF is then shifted, and "B" latches back to Alpha.
      {"A\r\nB", {0 * 30 + 28, 11 * 30 + 29, 15 * 30 + 28, 1 * 30 + 29}},
  });
}

TEST(Compaction, NumericRuns) {
  expectData({
      {"1234567", {902, 13, 782, 767}},
      {"7", {902, 17}},
      {"ab1234567cd", {810, 58, 32, 94, 156, 237, 63}},  // seven digits join the text
      {"ab12345678cd", {810, 59, 902, 138, 628, 478, 900, 812, 119}},
      {"0", {902, 10}},  // the leading 1 keeps a zero
      {"1234567A", {28 * 30 + 1, 2 * 30 + 3, 4 * 30 + 5, 6 * 30 + 7, 28 * 30 + 0}},  // text
      {"12345678A", {902, 138, 628, 478, 900, 29}},
  });
  // 44 digits make one group of 15 codewords; a 45th starts a second group.
  EXPECT_EQ(compactText(std::u16string(44, u'9')).size(), 1u + 15u);
  const Codewords fortyFive = compactText(std::u16string(45, u'9'));
  ASSERT_EQ(fortyFive.size(), 1u + 15u + 1u);
  EXPECT_EQ(fortyFive.back(), 19);  // "1" then the last "9"
}

TEST(Compaction, ByteRuns) {
  const std::string e = "\xE9";
  expectData({
      {e, {913, 233}},
      {e + e, {901, 233, 233}},
      {std::string(6, '\xE9'), {924, 391, 899, 481, 514, 273}},
      {std::string(7, '\xE9'), {901, 391, 899, 481, 514, 273, 233}},
      {std::string("\x00\x01\x02\x03\x04\x05", 6), {924, 0, 5, 844, 88, 165}},
      {std::string(12, '\xE9'), {924, 391, 899, 481, 514, 273, 391, 899, 481, 514, 273}},
  });
}

// A single byte shift (913) exists only in text compaction. After digits the symbol is in
// numeric compaction, so the byte is latched with 901 instead.
TEST(Compaction, SingleByteShiftedOnlyWhereTextCompactionIsInForce) {
  expectData({
      {"\xE9", {913, 233}},              // a symbol starts in text
      {"abc\xE9", {810, 32, 913, 233}},  // right after a text run
      {"\xE9"
       "abcdef",
       {913, 233, 900, 810, 32, 94, 179}},               // first run, text after it
      {"12345678\xE9", {902, 138, 628, 478, 901, 233}},  // after a numeric run
      {"12345678\xE9"
       "abc",
       {902, 138, 628, 478, 901, 233, 900, 810, 32}},
      {"12345\xE9"
       "1234",
       {902, 124, 745, 901, 233, 902, 12, 434}},
      {"12345678\xE9\xE9", {902, 138, 628, 478, 901, 233, 233}},
  });
}

TEST(Compaction, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(characterCodes(u"A\u4E2D\u20AC\u00E9\U0001F600"),
            (std::vector<std::uint8_t>{65, 63, 128, 233, 63, 63}));  // a surrogate pair: two
  EXPECT_EQ(compactText(u"\u4E2D"), compactText(u"?"));
  EXPECT_THAT(compactText(u"\u20AC"), ElementsAreArray({913, 128}));
}

TEST(TextCompactionTable, SetsAndValues) {
  struct Entry {
    std::uint8_t code;
    TextChar want;
  };
  const Entry entries[] = {
      {' ', {7, 26}}, {'A', {1, 0}},   {'Z', {1, 25}},  {'a', {2, 0}},   {'z', {2, 25}},
      {'0', {4, 0}},  {'9', {4, 9}},   {'&', {4, 10}},  {',', {12, 13}}, {':', {12, 14}},
      {'#', {4, 15}}, {'-', {12, 16}}, {'.', {12, 17}}, {'$', {12, 18}}, {'/', {12, 19}},
      {'+', {4, 20}}, {'%', {4, 21}},  {'*', {12, 22}}, {'=', {4, 23}},  {'^', {4, 24}},
      {';', {8, 0}},  {'@', {8, 3}},   {'\\', {8, 5}},  {'~', {8, 9}},   {'!', {8, 10}},
      {'"', {8, 20}}, {'|', {8, 21}},  {'(', {8, 23}},  {'?', {8, 25}},  {'{', {8, 26}},
      {'}', {8, 27}}, {'\'', {8, 28}}, {9, {12, 12}},   {10, {8, 15}},   {13, {12, 11}},
  };
  for (const Entry& e : entries) EXPECT_EQ(LookupTextChar(e.code), e.want) << int{e.code};
  for (std::size_t i = 0; i < TextCompactionTable.size(); ++i) {
    EXPECT_NE(TextCompactionTable[i].set, 0) << "code " << i + 32 << " has no sub-mode";
  }
  EXPECT_THROW((void)LookupTextChar(127), runtime::Error);
}

TEST(Compaction, SixteenBitCountersRaiseOverflow) {
  const auto overflowNumberOf = [](const std::u16string& text) {
    return testing::errorNumberOf([&] { (void)compactText(text); });
  };
  EXPECT_EQ(overflowNumberOf(std::u16string(32766, u'\u00E9')), 0);
  EXPECT_EQ(overflowNumberOf(std::u16string(32767, u'\u00E9')), 6);
  // Two digits per text value: 16382 values fit 32767 digits, 16383 and a pad do not.
  EXPECT_EQ(overflowNumberOf(std::u16string(16382, u'A')), 0);
  EXPECT_EQ(overflowNumberOf(std::u16string(16383, u'A')), 6);
}

}  // namespace
}  // namespace halvorin::pdf417
