// The digit tables, the check digit and the module sequence, without a surface.
#include "symbologies/ean/encode_ean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "halvorin/runtime/text.h"
#include "support/error_number.h"
#include "symbologies/ean/ean_tables.h"

namespace halvorin::ean {
namespace {

struct Encoded {
  std::int16_t checkDigit;
  std::string modules;
};

Encoded encode(std::u16string_view digits) {
  EANState state;
  BuildEANTables(state);
  const SymbolSequence sequence =
      digits.size() == 12 ? EncodeEAN13(state, digits) : EncodeEAN8(state, digits);
  return {state.CheckDigit, runtime::toUtf8(modulesOf(sequence))};
}

struct CheckDigitCase {
  std::u16string_view digits;
  std::int16_t checkDigit;
};

TEST(EANCheckDigit, IsTheModulo10DigitOfTheWeightedSum) {
  const CheckDigitCase cases[] = {
      {u"400638133393", 1},                        // weights 1, 3, 1, ... from the left
      {u"590123412345", 7}, {u"000000000000", 0},  // a sum that is a multiple of 10
      {u"999999999999", 4},                        // the largest sum, 216
      {u"000000000001", 7},                        // the rightmost given digit weighs 3
      {u"9638507", 4},                             // weights 3, 1, 3, ... from the left
      {u"5512345", 7},      {u"0000000", 0},      {u"1000000", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode(c.digits).checkDigit, c.checkDigit) << runtime::toUtf8(c.digits);
  }
}

// The expected module strings come from another encoder (zxing-cpp's writer), not from our
// tables.
struct ModulesCase {
  std::u16string_view digits;
  std::string_view modules;
};

TEST(EANModules, FollowTheStandardSymbolLayout) {
  const ModulesCase cases[] = {
      // Leading 4: left half O E O O E E.
      {u"400638133393",
       "101"
       "000110101001110101111011110100010010110011"
       "01010"
       "100001010000101000010111010010000101100110"
       "101"},
      // Leading 0: the whole left half in number set A.
      {u"000000000000",
       "10100011010001101000110100011010001101000110101010111001011100101110010111001011100101110"
       "010101"},
      {u"9638507",
       "101"
       "0001011010111101111010110111"
       "01010"
       "1001110111001010001001011100"
       "101"},
  };
  for (const auto& c : cases) {
    const std::string modules = encode(c.digits).modules;
    EXPECT_EQ(modules.size(), c.digits.size() == 12 ? 95u : 67u);
    EXPECT_EQ(modules, c.modules) << runtime::toUtf8(c.digits);
  }
}

TEST(EANModules, TheLeadingDigitChoosesTheParityOfTheLeftHalf) {
  // With five zeros after the leading digit, each left-half pattern is set A's or set B's zero.
  EANState state;
  BuildEANTables(state);
  for (char16_t lead = u'0'; lead <= u'9'; ++lead) {
    std::u16string digits(12, u'0');
    digits[0] = lead;
    const SymbolSequence sequence = EncodeEAN13(state, digits);
    const auto pieces = sequence.pieces();
    ASSERT_EQ(pieces.size(), 15u);
    std::u16string parity;
    for (std::size_t k = 1; k <= 6; ++k) {
      ASSERT_TRUE(pieces[k].pattern == u"0001101" || pieces[k].pattern == u"0100111");
      parity.push_back(pieces[k].pattern == u"0001101" ? u'O' : u'E');
    }
    EXPECT_EQ(parity, state.ParityPatterns[static_cast<std::size_t>(lead - u'0')]);
  }
  EXPECT_EQ(state.ParityPatterns[4], u"OEOOEE");
}

TEST(EANModules, GuardsAreMarkedAndPlacedAroundTheHalves) {
  EANState state;
  BuildEANTables(state);
  const auto guardsOf = [](const SymbolSequence& sequence) {
    std::string guards;
    for (const auto& piece : sequence.pieces()) guards += piece.guard ? 'G' : 'd';
    return guards;
  };
  const SymbolSequence ean13 = EncodeEAN13(state, u"400638133393");
  EXPECT_EQ(guardsOf(ean13), "GddddddGddddddG");
  EXPECT_EQ(ean13.checkDigitPiece(), 13u);
  EXPECT_EQ(ean13.pieces()[13].pattern, state.RPatterns[1]);
  const SymbolSequence ean8 = EncodeEAN8(state, u"9638507");
  EXPECT_EQ(guardsOf(ean8), "GddddGddddG");
  EXPECT_EQ(ean8.checkDigitPiece(), 9u);
  EXPECT_EQ(ean8.pieces()[9].pattern, state.RPatterns[4]);
}

TEST(EANTables, SetCIsSetAInvertedAndSetBIsSetCReversed) {
  EANState state;
  BuildEANTables(state);
  for (std::size_t d = 0; d < 10; ++d) {
    std::u16string inverted(state.LPatterns[d]);
    for (auto& c : inverted) c = c == u'1' ? u'0' : u'1';
    EXPECT_EQ(state.RPatterns[d], inverted) << d;
    std::u16string reversed(state.RPatterns[d]);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(state.GPatterns[d], reversed) << d;
  }
}

TEST(EANModules, ANonDigitHasNoTableEntry) {
  // The drawing only encodes validated text; called directly, the encoder refuses the rest.
  EANState state;
  BuildEANTables(state);
  EXPECT_EQ(testing::errorNumberOf([&] { (void)EncodeEAN8(state, u"96385A7"); }), 9);
  EXPECT_EQ(testing::errorNumberOf([&] { (void)EncodeEAN13(state, u"/00000000000"); }), 9);
  EXPECT_EQ(testing::errorNumberOf([&] { (void)EncodeEAN13(state, u""); }), 9);
}

}  // namespace
}  // namespace halvorin::ean
