// Every refusal of the EAN/UPC encoders and ISBN in one table: the library's error number, the
// symbology as source, the description, the detail a person reads and the position of the
// character at fault.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "symbologies/encode_error.h"
#include "symbologies/isbn/isbn.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace halvorin::symbologies {
namespace {

using Encoder = LinearSymbol (*)(std::string_view, std::optional<std::string_view>);

LinearSymbol addOnAlone(std::string_view digits, std::optional<std::string_view>) {
  return upc::encodeAddOn(digits);
}

struct Refusal {
  const char* name;
  Encoder encode;
  std::string data;
  std::optional<std::string_view> addOn;
  std::u16string_view source;
  std::u16string_view description;
  std::string detail;
  std::size_t position;
};

constexpr std::u16string_view kInvalid = u"An Invalid Character Found in Bar Text";
constexpr std::u16string_view kCheck = u"Wrong Check Digit in Bar Text";

const Refusal kRefusals[] = {
    // Wrong check digits, with the digit expected.
    {"EAN-13",
     upc::encodeEAN13,
     "4006381333932",
     {},
     u"EAN-13",
     kCheck,
     "check digit 2 is wrong: 400638133393 has check digit 1",
     13},
    {"UPC-A",
     upc::encodeUPCA,
     "036000291453",
     {},
     u"UPC-A",
     kCheck,
     "check digit 3 is wrong: 03600029145 has check digit 2",
     12},
    {"UPC-E",
     upc::encodeUPCE,
     "01234566",
     {},
     u"UPC-E",
     kCheck,
     "check digit 6 is wrong: 0123456 (UPC-A 01234500006) has check digit 5",
     8},
    {"UPC-E",
     upc::encodeUPCE,
     "012345000064",
     {},
     u"UPC-E",
     kCheck,
     "check digit 4 is wrong: 01234500006 has check digit 5",
     12},
    {"ISBN",
     isbn::encodeISBN,
     "978-3-16-148410-1",
     {},
     u"ISBN",
     kCheck,
     "check digit 1 is wrong: 978316148410 has check digit 0",
     17},
    {"ISBN",
     isbn::encodeISBN,
     "3-16-148410-0",
     {},
     u"ISBN",
     kCheck,
     "check character 0 is wrong: ISBN-10 316148410 has check character X",
     13},
    // Wrong lengths, counted in characters.
    {"EAN-13",
     upc::encodeEAN13,
     "40063813339",
     {},
     u"EAN-13",
     u"Should be 12 or 13 Digit Numbers",
     "12 or 13 digits expected, 11 characters given",
     0},
    {"EAN-13",
     upc::encodeEAN13,
     "",
     {},
     u"EAN-13",
     u"Should be 12 or 13 Digit Numbers",
     "12 or 13 digits expected, 0 characters given",
     0},
    {"UPC-A",
     upc::encodeUPCA,
     "0360002914520",
     {},
     u"UPC-A",
     u"Should be 11 or 12 Digit Numbers",
     "11 or 12 digits expected, 13 characters given",
     0},
    // 12 bytes, but the é is one character: the length and the position count characters.
    {"UPC-A",
     upc::encodeUPCA,
     "0360002914\xC3\xA9",
     {},
     u"UPC-A",
     kInvalid,
     "'\xC3\xA9' (U+00E9) at position 11 is not a digit",
     11},
    {"UPC-E",
     upc::encodeUPCE,
     "12345",
     {},
     u"UPC-E",
     u"Should be 6, 7, 8, 11 or 12 Digit Numbers",
     "6, 7, 8, 11 or 12 digits expected, 5 characters given",
     0},
    {"UPC-E",
     upc::encodeUPCE,
     "0123456789",
     {},
     u"UPC-E",
     u"Should be 6, 7, 8, 11 or 12 Digit Numbers",
     "6, 7, 8, 11 or 12 digits expected, 10 characters given",
     0},
    {"ISBN",
     isbn::encodeISBN,
     "978-3-16-14841-0",
     {},
     u"ISBN",
     u"Should be 10 or 13 Digit Numbers",
     "an ISBN of 13 or 10 digits expected, 12 digits given",
     0},
    {"add-on", upc::encodeEAN13, "400638133393", "123", u"EAN-2/EAN-5",
     u"Should be 2 or 5 Digit Numbers", "an add-on of 2 or 5 digits expected, 3 characters given",
     0},
    {"add-on", upc::encodeUPCA, "03600029145", "", u"EAN-2/EAN-5",
     u"Should be 2 or 5 Digit Numbers", "an add-on of 2 or 5 digits expected, 0 characters given",
     0},
    {"add-on",
     addOnAlone,
     "1",
     {},
     u"EAN-2/EAN-5",
     u"Should be 2 or 5 Digit Numbers",
     "an add-on of 2 or 5 digits expected, 1 character given",
     0},
    // Characters that are not digits, each named and placed.
    {"EAN-13",
     upc::encodeEAN13,
     "40063813339A",
     {},
     u"EAN-13",
     kInvalid,
     "'A' (U+0041) at position 12 is not a digit",
     12},
    {"UPC-A",
     upc::encodeUPCA,
     "0360 0029145",
     {},
     u"UPC-A",
     kInvalid,
     "' ' (U+0020) at position 5 is not a digit",
     5},
    {"UPC-A",
     upc::encodeUPCA,
     "\xD9\xA3"
     "3600029145",
     {},
     u"UPC-A",
     kInvalid,
     "'\xD9\xA3' (U+0663) at position 1 is not a digit",
     1},
    {"UPC-E",
     upc::encodeUPCE,
     "0123\t56",
     {},
     u"UPC-E",
     kInvalid,
     "control character U+0009 at position 5 is not a digit",
     5},
    {"UPC-E",
     upc::encodeUPCE,
     "01\xFF"
     "3456",
     {},
     u"UPC-E",
     kInvalid,
     "byte 0xFF at position 3 is not a digit",
     3},
    // Bytes that are not UTF-8 count one character each: a stray continuation byte, a lead byte
    // without its continuation.
    {"UPC-E",
     upc::encodeUPCE,
     "2041265\xB3",
     {},
     u"UPC-E",
     kInvalid,
     "byte 0xB3 at position 8 is not a digit",
     8},
    {"UPC-E",
     upc::encodeUPCE,
     "0123\xC3"
     "56",
     {},
     u"UPC-E",
     kInvalid,
     "byte 0xC3 at position 5 is not a digit",
     5},
    {"EAN-2", upc::encodeUPCE, "0123456", "1-", u"EAN-2", kInvalid,
     "'-' (U+002D) at position 2 of the add-on is not a digit", 2},
    {"EAN-5", isbn::encodeISBN, "9780306406157", "5129O", u"EAN-5", kInvalid,
     "'O' (U+004F) at position 5 of the add-on is not a digit", 5},
    {"ISBN",
     isbn::encodeISBN,
     "978-3-16-148410-O",
     {},
     u"ISBN",
     kInvalid,
     "'O' (U+004F) at position 17 is neither a digit nor a hyphen",
     17},
    {"ISBN",
     isbn::encodeISBN,
     "97831614841X0",
     {},
     u"ISBN",
     kInvalid,
     "X at position 12 stands only last in an ISBN-10, as its check character",
     12},
    // UPC-E's own: the number system, and UPC-A numbers it cannot hold.
    {"UPC-E",
     upc::encodeUPCE,
     "2123456",
     {},
     u"UPC-E",
     u"Number System Should be 0 or 1",
     "number system 2 at position 1 has no UPC-E form: UPC-E has number systems 0 and 1",
     1},
    {"UPC-E",
     upc::encodeUPCE,
     "21234500006",
     {},
     u"UPC-E",
     u"Number System Should be 0 or 1",
     "number system 2 at position 1 has no UPC-E form: UPC-E has number systems 0 and 1",
     1},
    {"UPC-E",
     upc::encodeUPCE,
     "03600029145",
     {},
     u"UPC-E",
     u"No UPC-E Form for This UPC-A Number",
     "03600029145 has no UPC-E form: UPC-E leaves out a run of zeros that this number's "
     "manufacturer and product codes do not have",
     0},
    {"UPC-E",
     upc::encodeUPCE,
     "012345000010",
     {},
     u"UPC-E",
     u"No UPC-E Form for This UPC-A Number",
     "01234500001 has no UPC-E form: UPC-E leaves out a run of zeros that this number's "
     "manufacturer and product codes do not have",
     0},
    {"UPC-E",
     upc::encodeUPCE,
     "000003",
     {},
     u"UPC-E",
     u"Not the UPC-E Form of Its UPC-A Number",
     "000003 is not a UPC-E number: it stands for UPC-A 00000000000, which UPC-E writes 000000",
     0},
    {"UPC-E",
     upc::encodeUPCE,
     "1123004",
     {},
     u"UPC-E",
     u"Not the UPC-E Form of Its UPC-A Number",
     "123004 is not a UPC-E number: it stands for UPC-A 11230000000, which UPC-E writes 123003",
     0},
    {"UPC-E",
     upc::encodeUPCE,
     "0123405",
     {},
     u"UPC-E",
     u"Not the UPC-E Form of Its UPC-A Number",
     "123405 is not a UPC-E number: it stands for UPC-A 01234000005, which UPC-E writes 123454",
     0},
    // ISBN's own: the prefix and where the separators stand.
    {"ISBN",
     isbn::encodeISBN,
     "977-3-16-148410-0",
     {},
     u"ISBN",
     u"ISBN-13 Should Begin with 978 or 979",
     "an ISBN-13 begins with 978 or 979, not 977",
     1},
    {"ISBN",
     isbn::encodeISBN,
     "978--3-16-148410-0",
     {},
     u"ISBN",
     u"Misplaced Hyphen in Bar Text",
     "hyphen at position 5 does not stand between two groups of digits",
     5},
    {"ISBN",
     isbn::encodeISBN,
     "-3-16-148410-X",
     {},
     u"ISBN",
     u"Misplaced Hyphen in Bar Text",
     "hyphen at position 1 does not stand between two groups of digits",
     1},
    {"ISBN",
     isbn::encodeISBN,
     "3-16-148410-X ",
     {},
     u"ISBN",
     u"Misplaced Hyphen in Bar Text",
     "space at position 14 does not stand between two groups of digits",
     14},
    {"ISBN",
     isbn::encodeISBN,
     "978-316-148410-0",
     {},
     u"ISBN",
     u"Misplaced Hyphen in Bar Text",
     "an ISBN-13 is written in 5 groups (prefix, group, publisher, title, check digit) or none; "
     "4 groups given",
     0},
    {"ISBN",
     isbn::encodeISBN,
     "3-16-14841-0X",
     {},
     u"ISBN",
     u"Misplaced Hyphen in Bar Text",
     "an ISBN-10 is written in 4 groups (group, publisher, title, check character) or none; 4 "
     "groups given",
     0},
};

void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.name << " \"" << r.data << "\"";
  if (r.addOn) *out << " add-on \"" << *r.addOn << "\"";
}

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, RaiseTheLibrarysErrorWithItsDetail) {
  const Refusal& r = GetParam();
  try {
    (void)r.encode(r.data, r.addOn);
    FAIL() << r.name << " accepted \"" << r.data << "\"";
  } catch (const EncodeError& error) {
    EXPECT_EQ(error.number(), runtime::kObjectError);
    EXPECT_EQ(error.source(), r.source);
    EXPECT_EQ(error.description(), r.description);
    EXPECT_EQ(error.detail(), r.detail);
    EXPECT_EQ(error.position(), r.position);
    // The library's own error, as every caller of the library catches it.
    const runtime::Error& base = error;
    EXPECT_STREQ(base.what(), runtime::toUtf8(r.description).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(All, Refusals, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace halvorin::symbologies
