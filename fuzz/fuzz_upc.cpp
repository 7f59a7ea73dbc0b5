// Feeds arbitrary bytes to every encoder of the EAN/UPC family (EAN-13, UPC-A, UPC-E, ISBN and
// the EAN-2 and EAN-5 add-ons), the bytes up to the first '+' as the data and those after it as
// the add-on, each encoder with and without the add-on. A refusal must be the library's error
// with its source, description and detail; nothing else may escape. A symbol must be modules of
// '0' and '1' with a reach each, spaces reaching Normal, bars at both ends, a read-back of its
// digits with a right check digit; and its modules must be zint's for the same number. For one
// input in eight, the symbol drawn by the tests' rasteriser must read back with zxing-cpp as its
// read-back says.
#include <zint.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "halvorin/runtime/error.h"
#include "linear_raster.h"
#include "readers.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/isbn/isbn.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace {

using namespace halvorin::symbologies;

using Encoder = LinearSymbol (*)(std::string_view, std::optional<std::string_view>);

[[noreturn]] void fault(const char* encoder, std::string_view data,
                        std::optional<std::string_view> addOn, const std::string& what) {
  std::fprintf(stderr, "%s of \"%.*s\"", encoder, static_cast<int>(data.size()), data.data());
  if (addOn)
    std::fprintf(stderr, " with add-on \"%.*s\"", static_cast<int>(addOn->size()), addOn->data());
  std::fprintf(stderr, ": %s\n", what.c_str());
  std::abort();
}

// zint's modules for the number a symbol holds, or its refusal.
std::string zintModules(int symbology, const std::string& data) {
  const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                        ZBarcode_Delete);
  symbol->symbology = symbology;
  const int status =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size()));
  if (status >= ZINT_ERROR || symbol->rows != 1)
    return std::string("zint refused: ") + symbol->errtxt;
  std::string modules;
  for (int column = 0; column < symbol->width; ++column) {
    modules += ((symbol->encoded_data[0][column >> 3] >> (column & 7)) & 1) != 0 ? '1' : '0';
  }
  return modules;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// What zxing-cpp reads of the symbol, drawn at 2 pixels a module: one reading must be its
// read-back whole (some lines are read without their add-on); an EAN-13 of a leading 0 it may
// report as the UPC-A of the other twelve digits.
bool readsBack(const LinearSymbol& symbol) {
  for (halvorin::testing::Reading r : halvorin::testing::readWithZXing(
           halvorin::testing::rasterise(symbol, {.pixelsPerModule = 2}))) {
    if (r.text == symbol.readBack || "0" + r.text == symbol.readBack) return true;
  }
  return false;
}

void check(const char* name, Encoder encode, int zintSymbology, std::size_t mainModules,
           std::string_view data, std::optional<std::string_view> addOn, bool decode) {
  LinearSymbol symbol;
  try {
    symbol = encode(data, addOn);
  } catch (const EncodeError& error) {
    if (error.number() != halvorin::runtime::kObjectError)
      fault(name, data, addOn, "another number");
    if (error.source().empty() || error.description().empty() || error.detail().empty()) {
      fault(name, data, addOn, "a refusal without its source, description or detail");
    }
    const std::size_t longest = std::max(characterCount(data), addOn ? characterCount(*addOn) : 0);
    if (error.position() > longest) fault(name, data, addOn, "a position past the text");
    return;
  } catch (const std::exception& e) {
    fault(name, data, addOn, std::string("another exception: ") + e.what());
  }

  const auto report = [&](const std::string& what) { fault(name, data, addOn, what); };
  if (symbol.modules.find_first_not_of("01") != std::string::npos) report("a module not 0 or 1");
  if (symbol.reach.size() != symbol.modules.size()) report("a reach per module it has not");
  for (std::size_t i = 0; i < symbol.modules.size(); ++i) {
    if (symbol.modules[i] == '0' && symbol.reach[i] != BarReach::Normal) report("a space reaching");
  }
  if (symbol.modules.empty() || symbol.modules.front() != '1' || symbol.modules.back() != '1') {
    report("no bar at an end");
  }
  // The main symbol's digits, then a space and the add-on's.
  const std::size_t space = symbol.readBack.find(' ');
  const std::string main = symbol.readBack.substr(0, space);
  const std::string extra = space == std::string::npos ? "" : symbol.readBack.substr(space + 1);
  if (!allDigits(main) || (addOn.has_value() != (space != std::string::npos))) {
    report("a read-back \"" + symbol.readBack + "\"");
  }
  if (addOn && extra != *addOn) report("an add-on read back as \"" + extra + "\"");
  const std::size_t addOnModules = !addOn ? 0 : extra.size() == 2 ? 20 : 47;
  const std::size_t gap = !addOn ? 0 : zintSymbology == BARCODE_UPCA ? 9 : 7;
  if (symbol.modules.size() != mainModules + gap + addOnModules) report("a symbol's length");

  // zint holds UPC-E as its 8 digits, the rest as the EAN-13 or UPC-A number.
  std::string zintData = main;
  if (zintSymbology == BARCODE_UPCE) {
    const std::string upca = upc::expandUPCE(main[0], main.substr(1, 6));
    if (main.size() != 8 || gs1::mod10CheckDigit(upca) != main[7]) report("a UPC-E check digit");
  } else if (gs1::mod10CheckDigit(main.substr(0, main.size() - 1)) != main.back()) {
    report("a check digit");
  }
  if (addOn) zintData += "+" + extra;
  const int zintAs = zintSymbology == BARCODE_ISBNX ? BARCODE_EANX : zintSymbology;
  const std::string expected = zintModules(zintAs, zintData);
  if (symbol.modules != expected) report("modules other than zint's: " + expected);
  if (decode && !readsBack(symbol)) report("zxing-cpp does not read \"" + symbol.readBack + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t plus = input.find('+');
  const std::string_view data = input.substr(0, plus);
  const std::optional<std::string_view> addOn =
      plus == std::string_view::npos ? std::nullopt
                                     : std::optional<std::string_view>(input.substr(plus + 1));
  // One input in eight is decoded, chosen by its bytes so that a rerun decodes the same.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  const bool decode = hash % 8 == 0;
  for (const std::optional<std::string_view>& withAddOn :
       {std::optional<std::string_view>(), addOn}) {
    check("EAN-13", upc::encodeEAN13, BARCODE_EANX, 95, data, withAddOn, decode);
    check("UPC-A", upc::encodeUPCA, BARCODE_UPCA, 95, data, withAddOn, decode);
    check("UPC-E", upc::encodeUPCE, BARCODE_UPCE, 51, data, withAddOn, decode);
    check("ISBN", isbn::encodeISBN, BARCODE_ISBNX, 95, data, withAddOn, decode);
    if (!addOn) break;
  }
  // The add-on by itself.
  try {
    const LinearSymbol symbol = upc::encodeAddOn(data);
    if (symbol.modules.size() != (data.size() == 2 ? 20u : 47u) ||
        symbol.reach.size() != symbol.modules.size() || symbol.readBack != data) {
      fault("add-on", data, std::nullopt, "an add-on's length or read-back");
    }
  } catch (const EncodeError&) {
  }
  return 0;
}
