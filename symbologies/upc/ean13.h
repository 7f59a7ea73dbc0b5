// EAN-13: 12 data digits and a check digit in 95 modules, the leading digit carried by the
// parities of the left half. UPC-A and ISBN are EAN-13 symbols too.
#pragma once

#include <optional>
#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::upc {

inline constexpr int kEAN13QuietLeft = 11;
inline constexpr int kEAN13QuietRight = 7;
// How much longer a guard bar is than a data bar, in modules, for the whole family.
inline constexpr double kGuardExtension = 5;

// The symbol of 13 digits (check digit included, all '0' to '9', not checked again): its
// modules, the guards reaching Guard, the leading digit left of the bars and the two groups of
// six under them, the standard quiet zones.
LinearSymbol buildEAN13(std::string_view digits);

// EAN-13 from 12 digits, or 13 whose last is the check digit; with `addOn` an EAN-2 or EAN-5
// after the standard gap. Refuses other lengths, characters that are not digits and a wrong
// check digit (source "EAN-13"), and a bad add-on.
LinearSymbol encodeEAN13(std::string_view data,
                         std::optional<std::string_view> addOn = std::nullopt);

}  // namespace halvorin::symbologies::upc
