// GS1-128 and SSCC-18 symbols: what a reader reports, the caption, the modules beside zint's, and
// real decoders reading what was drawn.
#include <gtest/gtest.h>

#include "gs1_zint.h"
#include "linear_raster.h"
#include "readers.h"
#include "symbologies/gs1/encode_gs1_128.h"

namespace halvorin::symbologies::gs1 {
namespace {

using testing::LinearFormat;

struct Case {
  std::string text;      // as a user types it
  std::string readBack;  // what a reader reports: "]C1", the data, GS where FNC1 separates
  std::string caption;
  std::string zintInput;  // the same data for zint, AIs in square brackets; "": zint 2.11
                          // predates an AI of it
  // Where zint 2.11's modules differ from ours. It chooses code sets by a rule of thumb, which
  // can cost a symbol character (Longer) or pick another sequence of the same length (Tie).
  enum class Zint { Same, Longer, Tie } zint = Zint::Same;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.text; }

const Case kCases[] = {
    {"(01)09521234543213(10)ABC123(17)251231",
     "]C10109521234543213"
     "10ABC123\x1D"
     "17251231",
     "(01)09521234543213(10)ABC123(17)251231", "[01]09521234543213[10]ABC123[17]251231"},
    {"[01]09521234543213[10]ABC123[17]251231",
     "]C10109521234543213"
     "10ABC123\x1D"
     "17251231",
     "(01)09521234543213(10)ABC123(17)251231", "[01]09521234543213[10]ABC123[17]251231"},
    // Fields of predefined length only: no separator anywhere.
    {"(01)09521234543213(3103)000150(11)250200",
     "]C1010952123454321331030001501125"
     "0200",
     "(01)09521234543213(3103)000150(11)250200", "[01]09521234543213[3103]000150[11]250200"},
    // Lower case and an odd run of digits at the end.
    {"(01)09521234543213(21)ab1234567",
     "]C10109521234543213"
     "21ab1234567",
     "(01)09521234543213(21)ab1234567", "[01]09521234543213[21]ab1234567"},
    // A fixed-length field whose AI does not predefine it still takes a separator.
    {"(8001)12345678901291(10)X",
     "]C1800112345678901291\x1D"
     "10X",
     "(8001)12345678901291(10)X", "[8001]12345678901291[10]X"},
    // A GLN, an amount with its decimal point, internal data.
    {"(415)5412345678908(3902)1000(96)1234567",
     "]C14155412345678908"
     "39021000\x1D"
     "961234567",
     "(415)5412345678908(3902)1000(96)1234567", "[415]5412345678908[3902]1000[96]1234567",
     // zint writes "961234567" as CODE B, '9', CODE C, 61 23 45 67; we write 96 12 34 56 in
     // code set C, then CODE B, '7'.
     Case::Zint::Longer},
    // The GS1 set's punctuation, a '(' that starts no AI, and a leap day.
    {"(17)240229(90)!\"%&'(*+,-./:;<=>?_",
     "]C117240229"
     "90!\"%&'(*+,-./:;<=>?_",
     "(17)240229(90)!\"%&'(*+,-./:;<=>?_", "[17]240229[90]!\"%&'(*+,-./:;<=>?_"},
    // A GDTI with its optional serial part.
    {"(253)9521234543213ABC", "]C12539521234543213ABC", "(253)9521234543213ABC",
     "[253]9521234543213ABC"},
    // A GMN with its check character pair, a piece of a trade item, a maximum temperature below
    // zero.
    {"(8013)1987654Ad4X4bL5ttr2310c2K", "]C180131987654Ad4X4bL5ttr2310c2K",
     "(8013)1987654Ad4X4bL5ttr2310c2K", "[8013]1987654Ad4X4bL5ttr2310c2K",
     // "2310" after letters: we stay in code set B for its four digits, zint writes CODE C, 23
     // 10, CODE B; four symbol characters either way.
     Case::Zint::Tie},
    {"(8006)095212345432130102(4330)001050-",
     "]C18006095212345432130102\x1D"
     "4330001050-",
     "(8006)095212345432130102(4330)001050-", ""},
    {"(00)095212345432100003", "]C100095212345432100003", "(00)095212345432100003",
     "[00]095212345432100003"},
};

class Gs1128Test : public ::testing::TestWithParam<Case> {};

TEST_P(Gs1128Test, ReportsTheDataAndCaption) {
  const LinearSymbol symbol = encodeGs1128(GetParam().text);
  EXPECT_EQ(symbol.readBack, GetParam().readBack);
  ASSERT_EQ(symbol.text.size(), 1u);
  EXPECT_EQ(symbol.text[0].text, GetParam().caption);
  EXPECT_EQ(symbol.text[0].place, TextPiece::Place::Below);
  EXPECT_DOUBLE_EQ(symbol.text[0].centre, static_cast<double>(symbol.modules.size()) / 2);
  EXPECT_EQ(symbol.reach.size(), symbol.modules.size());
  EXPECT_EQ(symbol.quietLeft, 10);
  EXPECT_EQ(symbol.quietRight, 10);
  EXPECT_EQ(symbol.bearers, BearerBars{});
}

// The cases zint knows every AI of.
std::vector<Case> zintCases() {
  std::vector<Case> cases;
  for (const Case& c : kCases) {
    if (!c.zintInput.empty()) cases.push_back(c);
  }
  return cases;
}

class Gs1128ZintTest : public ::testing::TestWithParam<Case> {};

TEST_P(Gs1128ZintTest, DrawsTheModulesZintDraws) {
  const std::optional<std::string> zint =
      testing::zintModules(BARCODE_GS1_128, GetParam().zintInput, GS1_MODE);
  ASSERT_TRUE(zint) << "zint refuses " << GetParam().zintInput;
  const LinearSymbol ours = encodeGs1128(GetParam().text);
  if (GetParam().zint == Case::Zint::Same) {
    EXPECT_EQ(ours.modules, *zint);
    return;
  }
  EXPECT_NE(ours.modules, *zint);
  EXPECT_EQ(ours.modules.size() + (GetParam().zint == Case::Zint::Longer ? 11 : 0), zint->size());
  // Both hold the same data: zint's modules, drawn alike, read back as ours do.
  LinearSymbol theirs = ours;
  theirs.modules = *zint;
  const auto reading = testing::readWithZXing(testing::rasterise(theirs, testing::kLogisticsRaster),
                                              LinearFormat::Code128);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->symbologyIdentifier + reading->data, GetParam().readBack);
}

TEST_P(Gs1128Test, ZxingReadsTheDataAsGs1) {
  const auto reading = testing::readWithZXing(
      testing::rasterise(encodeGs1128(GetParam().text), testing::kLogisticsRaster),
      LinearFormat::Code128);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->symbologyIdentifier + reading->data, GetParam().readBack);
}

TEST_P(Gs1128Test, ZbarReadsTheDataAsGs1) {
  const auto reading = testing::readWithZBar(
      testing::rasterise(encodeGs1128(GetParam().text), testing::kLogisticsRaster),
      LinearFormat::Code128);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->symbologyIdentifier + reading->data, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1128Test, ::testing::ValuesIn(kCases));
INSTANTIATE_TEST_SUITE_P(Cases, Gs1128ZintTest, ::testing::ValuesIn(zintCases()));

TEST(Sscc18, SeventeenDigitsGainTheirCheckDigitEighteenKeepIt) {
  const LinearSymbol computed = encodeSscc18("09521234543210000");
  const LinearSymbol given = encodeSscc18("095212345432100003");
  EXPECT_EQ(computed, given);
  EXPECT_EQ(computed, encodeGs1128("(00)095212345432100003"));
  EXPECT_EQ(computed.readBack, "]C100095212345432100003");
  EXPECT_EQ(computed.text[0].text, "(00)095212345432100003");
  const auto reading = testing::readWithZXing(
      testing::rasterise(computed, testing::kLogisticsRaster), LinearFormat::Code128);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->symbologyIdentifier + reading->data, computed.readBack);
}

}  // namespace
}  // namespace halvorin::symbologies::gs1
