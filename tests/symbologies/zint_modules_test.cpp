// Our modules beside zint's for the same data: zint is an independent encoder of the whole EAN/UPC
// family, so agreeing with it checks the tables, the parities, UPC-E's compression and the
// add-on's gap at once.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "symbologies/isbn/isbn.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace halvorin::symbologies {
namespace {

// zint's one row of modules for `data` in `symbology`, or its error text.
std::string zintModules(int symbology, const std::string& data) {
  const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                        ZBarcode_Delete);
  symbol->symbology = symbology;
  const int status =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) return std::string("zint refused: ") + symbol->errtxt;
  EXPECT_EQ(symbol->rows, 1) << data;
  std::string modules;
  for (int column = 0; column < symbol->width; ++column) {
    const unsigned char byte = symbol->encoded_data[0][column >> 3];
    modules += ((byte >> (column & 7)) & 1) != 0 ? '1' : '0';
  }
  return modules;
}

struct Case {
  const char* name;
  LinearSymbol (*encode)(std::string_view, std::optional<std::string_view>);
  int zintSymbology;
  std::string data;
  std::optional<std::string_view> addOn;
  // zint's input where it differs: it takes the add-on after a '+', and wants UPC-E as 6, 7 or 8
  // digits and ISBN without hyphens.
  std::string zintData;
};

const Case kCases[] = {
    {"EAN-13", upc::encodeEAN13, BARCODE_EANX, "400638133393", {}, "400638133393"},
    {"EAN-13", upc::encodeEAN13, BARCODE_EANX, "000000000000", {}, "000000000000"},
    {"EAN-13", upc::encodeEAN13, BARCODE_EANX, "123456789012", {}, "123456789012"},
    {"EAN-13", upc::encodeEAN13, BARCODE_EANX, "590123412345", {}, "590123412345"},
    {"EAN-13", upc::encodeEAN13, BARCODE_EANX, "9999999999994", {}, "9999999999994"},
    {"EAN-13+2", upc::encodeEAN13, BARCODE_EANX, "400638133393", "12", "400638133393+12"},
    {"EAN-13+2", upc::encodeEAN13, BARCODE_EANX, "212345678901", "03", "212345678901+03"},
    {"EAN-13+5", upc::encodeEAN13, BARCODE_EANX, "771234567003", "52495", "771234567003+52495"},
    {"UPC-A", upc::encodeUPCA, BARCODE_UPCA, "03600029145", {}, "03600029145"},
    {"UPC-A", upc::encodeUPCA, BARCODE_UPCA, "123456789012", {}, "123456789012"},
    {"UPC-A", upc::encodeUPCA, BARCODE_UPCA, "99999999999", {}, "99999999999"},
    {"UPC-A+2", upc::encodeUPCA, BARCODE_UPCA, "03600029145", "99", "03600029145+99"},
    {"UPC-A+5", upc::encodeUPCA, BARCODE_UPCA, "72527273070", "12345", "72527273070+12345"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "0123456", {}, "0123456"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "123450", {}, "123450"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "1123456", {}, "1123456"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "04252614", {}, "04252614"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "000000", {}, "000000"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "000100", {}, "000100"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "999994", {}, "999994"},
    // A UPC-A number that compresses: zint is given its six digits.
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "01200000345", {}, "0123450"},
    {"UPC-E", upc::encodeUPCE, BARCODE_UPCE, "112340000050", {}, "1123454"},
    {"UPC-E+2", upc::encodeUPCE, BARCODE_UPCE, "1123456", "07", "1123456+07"},
    {"UPC-E+5", upc::encodeUPCE, BARCODE_UPCE, "654321", "90000", "654321+90000"},
    {"ISBN", isbn::encodeISBN, BARCODE_ISBNX, "978-3-16-148410-0", {}, "9783161484100"},
    {"ISBN", isbn::encodeISBN, BARCODE_ISBNX, "0-306-40615-2", {}, "0306406152"},
    {"ISBN", isbn::encodeISBN, BARCODE_ISBNX, "080442957X", {}, "080442957X"},
    {"ISBN+5", isbn::encodeISBN, BARCODE_ISBNX, "9791090636071", "51299", "9791090636071+51299"},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << " \"" << c.data << "\"";
  if (c.addOn) *out << " add-on \"" << *c.addOn << "\"";
}

class AgainstZint : public ::testing::TestWithParam<Case> {};

TEST_P(AgainstZint, SameModules) {
  const Case& c = GetParam();
  const LinearSymbol symbol = c.encode(c.data, c.addOn);
  EXPECT_EQ(symbol.modules, zintModules(c.zintSymbology, c.zintData)) << c.name << " " << c.data;
}

INSTANTIATE_TEST_SUITE_P(Table, AgainstZint, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace halvorin::symbologies
