#include "symbologies/upc/ean13.h"

#include <cstddef>
#include <string>

#include "symbologies/gs1/check_digit.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/module_run.h"
#include "symbologies/upc/upc_tables.h"

namespace halvorin::symbologies::upc {
namespace {

constexpr std::u16string_view kSource = u"EAN-13";
constexpr std::u16string_view kLength = u"Should be 12 or 13 Digit Numbers";

// Where the text stands, in modules from the first: the leading digit in the middle of the left
// quiet zone, each group of six under its half (between a guard and the centre guard).
constexpr double kLeadingDigitCentre = -kEAN13QuietLeft / 2.0;
constexpr double kLeftGroupCentre = (3 + 45) / 2.0;
constexpr double kRightGroupCentre = (50 + 92) / 2.0;

}  // namespace

LinearSymbol buildEAN13(std::string_view digits) {
  LinearSymbol symbol;
  symbol.modules.reserve(95);
  symbol.reach.reserve(95);
  const std::string_view sets = kEAN13LeftSets.at(static_cast<std::size_t>(digits[0] - '0'));
  appendPattern(symbol, kNormalGuard, BarReach::Guard);
  for (std::size_t i = 1; i <= 6; ++i) {
    appendPattern(symbol, digitPattern(sets[i - 1], digits[i]), BarReach::Normal);
  }
  appendPattern(symbol, kCentreGuard, BarReach::Guard);
  for (std::size_t i = 7; i <= 12; ++i) {
    appendPattern(symbol, digitPattern('C', digits[i]), BarReach::Normal);
  }
  appendPattern(symbol, kNormalGuard, BarReach::Guard);

  symbol.text = {
      {std::string(digits.substr(0, 1)), kLeadingDigitCentre, TextPiece::Place::Below},
      {std::string(digits.substr(1, 6)), kLeftGroupCentre, TextPiece::Place::Below},
      {std::string(digits.substr(7, 6)), kRightGroupCentre, TextPiece::Place::Below},
  };
  symbol.quietLeft = kEAN13QuietLeft;
  symbol.quietRight = kEAN13QuietRight;
  symbol.guardExtension = kGuardExtension;
  symbol.readBack = std::string(digits);
  return symbol;
}

LinearSymbol encodeEAN13(std::string_view data, std::optional<std::string_view> addOn) {
  const std::size_t count = characterCount(data);
  if (count != 12 && count != 13) refuseLength(kSource, kLength, "12 or 13 digits", count);
  requireDigits(data, kSource);
  if (count == 13) requireCheckDigit(data, kSource, 13);
  const std::string digits =
      count == 13 ? std::string(data) : std::string(data) + gs1::mod10CheckDigit(data);

  LinearSymbol symbol = buildEAN13(digits);
  if (addOn) appendAddOn(symbol, encodeAddOn(*addOn), kEAN13AddOnGap);
  return symbol;
}

}  // namespace halvorin::symbologies::upc
