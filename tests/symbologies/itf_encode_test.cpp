// ITF-14: the modules beside zint's, the bearer bars and quiet zones, real decoders reading what
// was drawn, and the refusals.
#include <gtest/gtest.h>

#include "gs1_zint.h"
#include "halvorin/runtime/error.h"
#include "linear_raster.h"
#include "readers.h"
#include "symbologies/encode_error.h"
#include "symbologies/itf/encode_itf14.h"

namespace halvorin::symbologies::itf {
namespace {

using testing::LinearFormat;

struct Case {
  std::string digits;
  std::string withCheckDigit;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.digits; }

const Case kCases[] = {
    {"0952123454321", "09521234543213"}, {"09521234543213", "09521234543213"},
    {"1540014128876", "15400141288763"}, {"0000000000000", "00000000000000"},
    {"9999999999999", "99999999999997"}, {"1234567890123", "12345678901231"},
    {"0950110153000", "09501101530003"},
};

class Itf14Test : public ::testing::TestWithParam<Case> {};

TEST_P(Itf14Test, HoldsTheDigitsWithTheirCheckDigit) {
  const LinearSymbol symbol = encodeItf14(GetParam().digits);
  EXPECT_EQ(symbol.readBack, GetParam().withCheckDigit);
  ASSERT_EQ(symbol.text.size(), 1u);
  EXPECT_EQ(symbol.text[0].text, GetParam().withCheckDigit);
  EXPECT_DOUBLE_EQ(symbol.text[0].centre, static_cast<double>(symbol.modules.size()) / 2);
  // Start (4 narrow), 14 digits of 2 wide and 3 narrow elements at 3:1, stop (1 wide, 2 narrow).
  EXPECT_EQ(symbol.modules.size(), 4u + 14 * (2 * 3 + 3) + (3 + 2));
  EXPECT_EQ(symbol.reach.size(), symbol.modules.size());
  EXPECT_EQ(symbol.quietLeft, 10);
  EXPECT_EQ(symbol.quietRight, 10);
  EXPECT_EQ(symbol.bearers, (BearerBars{5, true}));
}

TEST_P(Itf14Test, DrawsTheModulesZintDraws) {
  // zint takes the 13 digits and adds the check digit itself.
  const std::optional<std::string> zint =
      testing::zintModules(BARCODE_ITF14, GetParam().digits.substr(0, 13));
  ASSERT_TRUE(zint);
  EXPECT_EQ(encodeItf14(GetParam().digits).modules, *zint);
}

TEST_P(Itf14Test, ZxingAndZbarReadTheDigitsInsideAFrameAndBetweenBars) {
  for (const bool frame : {true, false}) {
    const testing::GreyImage image = testing::rasterise(
        encodeItf14(GetParam().digits, {.frame = frame}), testing::kLogisticsRaster);
    const auto zxing = testing::readWithZXing(image, LinearFormat::Itf);
    ASSERT_TRUE(zxing) << "frame " << frame;
    EXPECT_EQ(zxing->data, GetParam().withCheckDigit);
    const auto zbar = testing::readWithZBar(image, LinearFormat::Itf);
    ASSERT_TRUE(zbar) << "frame " << frame;
    EXPECT_EQ(zbar->data, GetParam().withCheckDigit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Itf14Test, ::testing::ValuesIn(kCases));

TEST(Itf14, TopAndBottomBarsInsteadOfAFrame) {
  EXPECT_EQ(encodeItf14("0952123454321", {.frame = false}).bearers, (BearerBars{5, false}));
}

struct Refusal {
  std::string digits;
  std::u16string description;
  std::string detail;
  std::size_t position;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.digits; }

const Refusal kRefusals[] = {
    {"09521234543214", u"Wrong Check Digit in Bar Text",
     "check digit 4 at position 14 is wrong: 0952123454321 has check digit 3", 14},
    {"095212345432", u"Should be 13 or 14 Digit Numbers",
     "ITF-14 holds 13 digits, or 14 with the check digit: \"095212345432\" has 12", 0},
    {"095212345432130", u"Should be 13 or 14 Digit Numbers",
     "ITF-14 holds 13 digits, or 14 with the check digit: \"095212345432130\" has 15", 0},
    {"", u"Should be 13 or 14 Digit Numbers",
     "ITF-14 holds 13 digits, or 14 with the check digit: the text is empty", 0},
    {"09521-34543213", u"An Invalid Character Found in Bar Text",
     "'-' (U+002D) at position 6 is not a digit: ITF-14 holds 13 digits, or 14 with the check "
     "digit",
     6},
    {"\xEF\xBC\x90"
     "952123454321",
     u"An Invalid Character Found in Bar Text",
     "'\xEF\xBC\x90' (U+FF10) at position 1 is not a digit: ITF-14 holds 13 digits, or 14 with the "
     "check digit",
     1},
    {"0952\xFF"
     "123454321",
     u"An Invalid Character Found in Bar Text",
     "byte 0xFF at position 5 is not a digit: ITF-14 holds 13 digits, or 14 with the check digit",
     5},
    {std::string("0952\0"
                 "123454321",
                 14),
     u"An Invalid Character Found in Bar Text",
     "control character U+0000 at position 5 is not a digit: ITF-14 holds 13 digits, or 14 with "
     "the check digit",
     5},
};

class Itf14RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(Itf14RefusalTest, NamesTheFaultAndWhereItIs) {
  const Refusal& r = GetParam();
  try {
    encodeItf14(r.digits);
    FAIL() << "accepted " << r.digits;
  } catch (const EncodeError& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.source(), u"ITF-14");
    EXPECT_EQ(e.description(), r.description);
    EXPECT_EQ(e.detail(), r.detail);
    EXPECT_EQ(e.position(), r.position);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Itf14RefusalTest, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace halvorin::symbologies::itf
