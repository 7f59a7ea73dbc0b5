#include "symbologies/upc/add_on.h"

#include <cstddef>
#include <string>

#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/module_run.h"
#include "symbologies/upc/upc_tables.h"

namespace halvorin::symbologies::upc {
namespace {

constexpr std::u16string_view kAddOn2Source = u"EAN-2";
constexpr std::u16string_view kAddOn5Source = u"EAN-5";
constexpr std::u16string_view kAddOnSource = u"EAN-2/EAN-5";
constexpr std::u16string_view kAddOnLength = u"Should be 2 or 5 Digit Numbers";

int digitValue(char digit) { return digit - '0'; }

// The parities of the add-on's digits: EAN-2 by its value modulo 4, EAN-5 by its check value.
std::string_view addOnSets(std::string_view digits) {
  if (digits.size() == 2) {
    const int value = 10 * digitValue(digits[0]) + digitValue(digits[1]);
    return kAddOn2Sets.at(static_cast<std::size_t>(value % 4));
  }
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    sum += (i % 2 == 0 ? 3 : 9) * digitValue(digits[i]);
  }
  return kAddOn5Sets.at(static_cast<std::size_t>(sum % 10));
}

}  // namespace

LinearSymbol encodeAddOn(std::string_view digits) {
  const std::size_t count = characterCount(digits);
  if (count != 2 && count != 5) {
    refuseLength(kAddOnSource, kAddOnLength, "an add-on of 2 or 5 digits", count);
  }
  requireDigits(digits, count == 2 ? kAddOn2Source : kAddOn5Source, "the add-on");

  LinearSymbol symbol;
  const std::string_view sets = addOnSets(digits);
  appendPattern(symbol, kAddOnStart, BarReach::AddOn);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0) appendPattern(symbol, kAddOnSeparator, BarReach::AddOn);
    appendPattern(symbol, digitPattern(sets[i], digits[i]), BarReach::AddOn);
  }
  symbol.text.push_back({std::string(digits), static_cast<double>(symbol.modules.size()) / 2,
                         TextPiece::Place::Above});
  symbol.quietLeft = kEAN13AddOnGap;
  symbol.quietRight = kAddOnQuietRight;
  symbol.readBack = std::string(digits);
  return symbol;
}

void appendAddOn(LinearSymbol& symbol, const LinearSymbol& addOn, int gap) {
  const double start = static_cast<double>(symbol.modules.size()) + gap;
  symbol.modules.append(static_cast<std::size_t>(gap), '0');
  symbol.reach.insert(symbol.reach.end(), static_cast<std::size_t>(gap), BarReach::Normal);
  symbol.modules += addOn.modules;
  symbol.reach.insert(symbol.reach.end(), addOn.reach.begin(), addOn.reach.end());
  for (TextPiece piece : addOn.text) {
    piece.centre += start;
    symbol.text.push_back(std::move(piece));
  }
  symbol.quietRight = addOn.quietRight;
  symbol.readBack += ' ' + addOn.readBack;
}

}  // namespace halvorin::symbologies::upc
