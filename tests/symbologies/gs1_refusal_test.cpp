// Every kind of data GS1-128 and SSCC-18 refuse, as one table: the library's error number, the
// symbology as source, the description, and the detail naming the AI and the position.
#include <gtest/gtest.h>

#include "halvorin/runtime/error.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/encode_gs1_128.h"

namespace halvorin::symbologies::gs1 {
namespace {

enum class Encoder { Gs1128, Sscc18 };

struct Refusal {
  Encoder encoder;
  std::string text;
  std::u16string description;
  std::string detail;
  std::size_t position;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.text; }

const std::u16string kCheck = u"Wrong Check Digit in Bar Text";
const std::u16string kUnknown = u"Unknown Application Identifier in Bar Text";
const std::u16string kLength = u"Wrong Data Length for an Application Identifier";
const std::u16string kDate = u"Invalid Date or Time in Bar Text";
const std::u16string kCharacter = u"An Invalid Character Found in Bar Text";
const std::u16string kValue = u"Invalid Data for an Application Identifier";
const std::u16string kExpected = u"Application Identifier Expected in Bar Text";

const Refusal kRefusals[] = {
    // Wrong check digits, with the expected digit.
    {Encoder::Gs1128, "(01)09521234543214", kCheck,
     "AI (01): check digit 4 at position 18 is wrong: 0952123454321 has check digit 3", 18},
    {Encoder::Gs1128, "(10)A(00)095212345432100004", kCheck,
     "AI (00): check digit 4 at position 27 is wrong: 09521234543210000 has check digit 3", 27},
    {Encoder::Gs1128, "(414)5412345678901", kCheck,
     "AI (414): check digit 1 at position 18 is wrong: 541234567890 has check digit 8", 18},
    {Encoder::Gs1128, "(8003)012345678901231", kCheck,
     "AI (8003): check digit 3 at position 20 is wrong: 123456789012 has check digit 8", 20},
    {Encoder::Sscc18, "095212345432100004", kCheck,
     "check digit 4 at position 18 is wrong: 09521234543210000 has check digit 3", 18},
    {Encoder::Gs1128, "(8013)1987654Ad4X4bL5ttr2310c2L", kCheck,
     "AI (8013): check characters 2L at position 30 are wrong: 1987654Ad4X4bL5ttr2310c has check "
     "characters 2K",
     30},
    // Unknown AIs.
    {Encoder::Gs1128, "(04)12345678901231", kUnknown,
     "there is no application identifier (04) at position 1", 1},
    {Encoder::Gs1128, "(01)09521234543213(3106)000100", kUnknown,
     "there is no application identifier (3106) at position 19", 19},
    // Wrong lengths.
    {Encoder::Gs1128, "(01)0952123454321", kLength,
     "AI (01): takes 14 digits: \"0952123454321\" has 13, starting at position 5", 5},
    {Encoder::Gs1128, "(10)ABCDEFGHIJKLMNOPQRSTU", kLength,
     "AI (10): takes 1 to 20 characters: \"ABCDEFGHIJKLMNOPQRSTU\" has 21, the first too many at "
     "position 25",
     25},
    {Encoder::Gs1128, "(10)(17)251231", kLength,
     "AI (10): takes 1 to 20 characters: it has none, at position 5", 5},
    {Encoder::Gs1128, "(7003)2512311", kLength,
     "AI (7003): takes 10 digits: \"2512311\" has 7, starting at position 7", 7},
    {Encoder::Gs1128, "(423)0400561", kLength,
     "AI (423): takes 3 to 15 digits: \"0400561\" has 7, which ends inside a part of 3 digits "
     "starting at position 12",
     12},
    {Encoder::Sscc18, "0952123454321000", u"Should be 17 or 18 Digit Numbers",
     "an SSCC is 17 digits, or 18 with its check digit: \"0952123454321000\" has 16", 0},
    // Dates and times that do not exist.
    {Encoder::Gs1128, "(17)251301", kDate,
     "AI (17): \"251301\" at position 5 is not a date or time: there is no month 13", 5},
    {Encoder::Gs1128, "(17)250229", kDate,
     "AI (17): \"250229\" at position 5 is not a date or time: there is no day 29 in February of "
     "year 25 (28 days; 00 stands for the whole month)",
     5},
    {Encoder::Gs1128, "(7006)250431", kDate,
     "AI (7006): \"250431\" at position 7 is not a date or time: there is no day 31 in April of "
     "year 25 (30 days)",
     7},
    {Encoder::Gs1128, "(7006)250400", kDate,
     "AI (7006): \"250400\" at position 7 is not a date or time: there is no day 00 in April of "
     "year 25 (30 days)",
     7},
    {Encoder::Gs1128, "(7003)2512312460", kDate,
     "AI (7003): \"2460\" at position 13 is not a date or time: there is no hour 24", 13},
    {Encoder::Gs1128, "(7250)19000229", kDate,
     "AI (7250): \"19000229\" at position 7 is not a date or time: there is no day 29 in February "
     "1900 (28 days)",
     7},
    // Values a field's content rules out.
    {Encoder::Gs1128, "(00)095212345432100003(4321)2", kValue,
     "AI (4321): \"2\" at position 29 must be 0 (no) or 1 (yes)", 29},
    {Encoder::Gs1128, "(8006)095212345432130302", kValue,
     "AI (8006): \"0302\" at position 21 must be a piece number from 01 to its total, then the "
     "total",
     21},
    {Encoder::Gs1128, "(8001)00000012340011", kValue,
     "AI (8001): \"0000\" at position 7 must not be zero", 7},
    {Encoder::Gs1128, "(00)095212345432100003(4330)001050+", kValue,
     "AI (4330): \"+\" at position 35 must be a hyphen, -", 35},
    {Encoder::Gs1128, "(10)A1(01)09521234543213(10)A2", kValue,
     "AI (10) at position 25 gives other data than at position 1", 25},
    // Characters outside the AI's set.
    {Encoder::Gs1128, "(01)0952123454321A", kCharacter,
     "AI (01): 'A' (U+0041) at position 18 is not allowed here: digits only", 18},
    {Encoder::Gs1128, "(10)AB#1", kCharacter,
     "AI (10): '#' (U+0023) at position 7 is not allowed here: the GS1 character set: digits, "
     "letters and !\"%&'()*+,-./:;<=>?_",
     7},
    {Encoder::Gs1128,
     "(21)caf\xC3\xA9"
     "1",
     kCharacter,
     "AI (21): '\xC3\xA9' (U+00E9) at position 8 is not allowed here: the GS1 character set: "
     "digits, letters and !\"%&'()*+,-./:;<=>?_",
     8},
    {Encoder::Gs1128, "(10)AB CD", kCharacter,
     "AI (10): ' ' (U+0020) at position 7 is not allowed here: the GS1 character set: digits, "
     "letters and !\"%&'()*+,-./:;<=>?_",
     7},
    {Encoder::Gs1128, "(8010)95a", kCharacter,
     "AI (8010): 'a' (U+0061) at position 9 is not allowed here: digits, capitals and #-/", 9},
    {Encoder::Gs1128, "(4300)100%2", kCharacter,
     "AI (4300): '%' at position 10 does not start a percent-encoded character (% and two hex "
     "digits)",
     10},
    {Encoder::Sscc18, "09521234543210000O", kCharacter,
     "'O' (U+004F) at position 18 is not a digit: an SSCC is 17 digits, or 18 with its check "
     "digit",
     18},
    // Text that is not element strings.
    {Encoder::Gs1128, "", u"No Data Found in Bar Text",
     "the text is empty: give application identifiers and their data, as in "
     "(01)09521234543213(10)ABC123",
     0},
    {Encoder::Gs1128, "0109521234543213", kExpected,
     "the text starts with '0' (U+0030) at position 1: it starts with an application identifier "
     "in parentheses or square brackets, as in (01)09521234543213",
     1},
    {Encoder::Gs1128, "(1)ABC", kExpected,
     "\"(1\" at position 1 is not an application identifier: two to four digits between ( and )",
     1},
    // In the square-bracket form a parenthesis is data.
    {Encoder::Gs1128, "[01]09521234543213(10)ABC", kLength,
     "AI (01): takes 14 digits: \"09521234543213(10)ABC\" has 21, the first too many at position "
     "19",
     19},
    // Too long for one symbol.
    {Encoder::Gs1128, "(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGHIJKLMNOPQRST(91)ABC",
     u"Bar Text Too Long for a GS1-128 Symbol",
     "the element strings make 51 data characters with their separators; a GS1-128 symbol holds "
     "48",
     0},
};

class Gs1RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(Gs1RefusalTest, NamesTheFaultAndWhereItIs) {
  const Refusal& r = GetParam();
  try {
    if (r.encoder == Encoder::Gs1128) {
      encodeGs1128(r.text);
    } else {
      encodeSscc18(r.text);
    }
    FAIL() << "accepted " << r.text;
  } catch (const EncodeError& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.source(), r.encoder == Encoder::Gs1128 ? u"GS1-128" : u"SSCC-18");
    EXPECT_EQ(e.description(), r.description);
    EXPECT_EQ(e.detail(), r.detail);
    EXPECT_EQ(e.position(), r.position);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Gs1RefusalTest, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace halvorin::symbologies::gs1
