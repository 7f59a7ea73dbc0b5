// What the encoders make, drawn plainly and read by two real decoders, zxing-cpp and zbar: each
// must read exactly the data with its check digit, the add-on included, and the symbology asked.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "linear_raster.h"
#include "readers.h"
#include "symbologies/isbn/isbn.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace halvorin::symbologies {
namespace {

using testing::Reading;

struct Case {
  const char* name;
  const char* format;  // as both readers name it
  LinearSymbol (*encode)(std::string_view, std::optional<std::string_view>);
  std::string data;
  std::optional<std::string_view> addOn;
  std::string expected;  // the digits, a space and the add-on's digits
  bool zbarReads = true;
};

const Case kCases[] = {
    {"EAN-13", "EAN-13", upc::encodeEAN13, "400638133393", {}, "4006381333931"},
    {"EAN-13", "EAN-13", upc::encodeEAN13, "000000000000", {}, "0000000000000"},
    {"EAN-13", "EAN-13", upc::encodeEAN13, "9999999999994", {}, "9999999999994"},
    {"EAN-13", "EAN-13", upc::encodeEAN13, "590123412345", "12", "5901234123457 12"},
    {"EAN-13", "EAN-13", upc::encodeEAN13, "400638133393", "52495", "4006381333931 52495"},
    {"EAN-13", "EAN-13", upc::encodeEAN13, "771234567003", "00000", "7712345670031 00000"},
    {"UPC-A", "UPC-A", upc::encodeUPCA, "03600029145", {}, "036000291452"},
    {"UPC-A", "UPC-A", upc::encodeUPCA, "123456789012", {}, "123456789012"},
    {"UPC-A", "UPC-A", upc::encodeUPCA, "72527273070", "99", "725272730706 99"},
    {"UPC-A", "UPC-A", upc::encodeUPCA, "03600029145", "12345", "036000291452 12345"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "0123456", {}, "01234565"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "654321", {}, "06543217"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "04252614", {}, "04252614"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "01200000345", {}, "01234505"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "000000", "07", "00000000 07"},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "0999994", "90000", "09999941 90000"},
    // zbar reads UPC-E in number system 0 only.
    {"UPC-E", "UPC-E", upc::encodeUPCE, "1123456", {}, "11234562", false},
    {"UPC-E", "UPC-E", upc::encodeUPCE, "112340000050", "21", "11234540 21", false},
    {"ISBN", "EAN-13", isbn::encodeISBN, "978-3-16-148410-0", {}, "9783161484100"},
    {"ISBN", "EAN-13", isbn::encodeISBN, "0-306-40615-2", "51299", "9780306406157 51299"},
    {"ISBN", "EAN-13", isbn::encodeISBN, "979-10-90636-07-1", "90000", "9791090636071 90000"},
};

// Both readers report an EAN-13 whose first digit is 0 as the UPC-A number of its other 12
// digits: the same symbol, read as EAN-13.
Reading asEAN13(Reading reading) {
  if (reading.format == "UPC-A" && reading.text.size() >= 12) {
    reading.format = "EAN-13";
    reading.text.insert(0, 1, '0');
  }
  return reading;
}

std::string shown(const std::vector<Reading>& readings) {
  std::string text;
  for (const Reading& r : readings) text += " [" + r.format + " " + r.text + "]";
  return text.empty() ? " nothing" : text;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << " \"" << c.data << "\"";
  if (c.addOn) *out << " add-on \"" << *c.addOn << "\"";
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, ZXingReadsTheDataWithTheAddOn) {
  const Case& c = GetParam();
  const LinearSymbol symbol = c.encode(c.data, c.addOn);
  EXPECT_EQ(symbol.readBack, c.expected);
  for (const int pixels : {2, 3}) {
    const auto readings =
        testing::readWithZXing(testing::rasterise(symbol, {.pixelsPerModule = pixels}));
    // It reads some lines without their add-on; every reading is the data, and one has all of it.
    bool whole = false;
    for (Reading r : readings) {
      if (std::string_view(c.format) == "EAN-13") r = asEAN13(r);
      EXPECT_EQ(r.format, c.format);
      EXPECT_EQ(c.expected.substr(0, r.text.size()), r.text) << "at " << pixels << " px";
      whole = whole || r.text == c.expected;
    }
    EXPECT_TRUE(whole) << c.data << " at " << pixels << " px:" << shown(readings);
  }
}

TEST_P(RoundTrip, ZBarReadsTheDataAndTheAddOnApart) {
  const Case& c = GetParam();
  if (!c.zbarReads) GTEST_SKIP() << "zbar does not read UPC-E in number system 1";
  const LinearSymbol symbol = c.encode(c.data, c.addOn);
  std::vector<Reading> expected = {{c.format, c.expected.substr(0, c.expected.find(' '))}};
  if (c.addOn) {
    expected.insert(expected.begin(),
                    {c.addOn->size() == 2 ? "EAN-2" : "EAN-5", std::string(*c.addOn)});
  }
  for (const int pixels : {2, 3}) {
    auto readings = testing::readWithZBar(testing::rasterise(symbol, {.pixelsPerModule = pixels}));
    if (std::string_view(c.format) == "EAN-13") {
      for (Reading& r : readings) r = asEAN13(r);
    }
    EXPECT_EQ(shown(readings), shown(expected)) << c.data << " at " << pixels << " px";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTrip, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace halvorin::symbologies
