// UPC-E: a UPC-A number of number system 0 or 1 with its run of zeros left out, in six digits
// and 51 modules; the number system and the check digit (of the UPC-A number) are carried by the
// parities of the six and printed smaller outside the bars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::upc {

inline constexpr int kUPCEQuietLeft = 9;
inline constexpr int kUPCEQuietRight = 7;

// The 11 digits of the UPC-A number (no check digit) that the six UPC-E digits `six` stand for
// in number system `numberSystem` ('0' or '1').
std::string expandUPCE(char numberSystem, std::string_view six);

// The six UPC-E digits of the 11-digit UPC-A number `upca` (no check digit), or nothing when it
// has none: a number system other than 0 and 1, or not the zeros that UPC-E leaves out.
std::optional<std::string> compressUPCA(std::string_view upca);

// UPC-E from 6 digits (number system 0), 7 (the number system, 0 or 1, first), 8 (with the check
// digit last), or from a UPC-A number of 11 or 12 digits that has a UPC-E form; with `addOn` an
// EAN-2 or EAN-5 after the standard gap. Refuses other lengths, characters that are not digits,
// another number system, six digits that are not the UPC-E form of the UPC-A number they stand
// for, a wrong check digit and a UPC-A number with no UPC-E form (source "UPC-E"), and a bad
// add-on. What a reader reports is the 8 digits.
LinearSymbol encodeUPCE(std::string_view data,
                        std::optional<std::string_view> addOn = std::nullopt);

}  // namespace halvorin::symbologies::upc
