// UPC-A: 11 data digits (the number system and ten more) and a check digit: the modules of the
// EAN-13 symbol with a leading 0, the first and last digit printed smaller outside the bars.
#pragma once

#include <optional>
#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::upc {

inline constexpr int kUPCAQuietZone = 9;  // each side

// UPC-A from 11 digits, or 12 whose last is the check digit; with `addOn` an EAN-2 or EAN-5
// after the standard gap. Refuses other lengths, characters that are not digits and a wrong
// check digit (source "UPC-A"), and a bad add-on.
LinearSymbol encodeUPCA(std::string_view data,
                        std::optional<std::string_view> addOn = std::nullopt);

}  // namespace halvorin::symbologies::upc
