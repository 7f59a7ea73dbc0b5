#include "symbologies/upc/upca.h"

#include <cstddef>
#include <string>

#include "symbologies/gs1/check_digit.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/ean13.h"

namespace halvorin::symbologies::upc {
namespace {

constexpr std::u16string_view kSource = u"UPC-A";
constexpr std::u16string_view kLength = u"Should be 11 or 12 Digit Numbers";

// The first and the last digit's patterns: their bars reach as far as the guards'.
constexpr std::size_t kFirstDigitModule = 3;
constexpr std::size_t kLastDigitModule = 85;
constexpr std::size_t kDigitModules = 7;

// Where the text stands, in modules from the first: the number system and the check digit in
// the middle of their quiet zones, each group of five under the data digits of its half.
constexpr double kNumberSystemCentre = -kUPCAQuietZone / 2.0;
constexpr double kLeftGroupCentre = (10 + 45) / 2.0;
constexpr double kRightGroupCentre = (50 + 85) / 2.0;
constexpr double kCheckDigitCentre = 95 + kUPCAQuietZone / 2.0;

void extendToGuard(LinearSymbol& symbol, std::size_t first) {
  for (std::size_t i = first; i < first + kDigitModules; ++i) {
    if (symbol.modules[i] == '1') symbol.reach[i] = BarReach::Guard;
  }
}

}  // namespace

LinearSymbol encodeUPCA(std::string_view data, std::optional<std::string_view> addOn) {
  const std::size_t count = characterCount(data);
  if (count != 11 && count != 12) refuseLength(kSource, kLength, "11 or 12 digits", count);
  requireDigits(data, kSource);
  if (count == 12) requireCheckDigit(data, kSource, 12);
  const std::string digits =
      count == 12 ? std::string(data) : std::string(data) + gs1::mod10CheckDigit(data);

  LinearSymbol symbol = buildEAN13('0' + digits);
  extendToGuard(symbol, kFirstDigitModule);
  extendToGuard(symbol, kLastDigitModule);
  symbol.text = {
      {digits.substr(0, 1), kNumberSystemCentre, TextPiece::Place::BelowSmall},
      {digits.substr(1, 5), kLeftGroupCentre, TextPiece::Place::Below},
      {digits.substr(6, 5), kRightGroupCentre, TextPiece::Place::Below},
      {digits.substr(11, 1), kCheckDigitCentre, TextPiece::Place::BelowSmall},
  };
  symbol.quietLeft = kUPCAQuietZone;
  symbol.quietRight = kUPCAQuietZone;
  symbol.readBack = digits;
  if (addOn) appendAddOn(symbol, encodeAddOn(*addOn), kUPCAAddOnGap);
  return symbol;
}

}  // namespace halvorin::symbologies::upc
