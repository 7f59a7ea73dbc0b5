// The tables of the EAN/UPC family beyond EAN-13's: the number sets of UPC-E and of the two- and
// five-digit add-ons, and their guards. The digit patterns, EAN-13's number sets and its guards
// are EAN's (symbologies/ean/ean_patterns.h).
#pragma once

#include <array>
#include <string_view>

#include "symbologies/ean/ean_patterns.h"

namespace halvorin::symbologies::upc {

using ean::patterns::kCentreGuard;
using ean::patterns::kEAN13LeftSets;
using ean::patterns::kNormalGuard;  // both ends of EAN-13 and UPC-A, the start of UPC-E

// The set of each digit in a run: 'A' for set A (odd parity), 'B' for set B (even parity).
// UPC-E's six digits in number system 0, by the check digit; number system 1 swaps A and B.
inline constexpr std::array<std::string_view, 10> kUPCESets = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
    "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// The two-digit add-on, by its value modulo 4.
inline constexpr std::array<std::string_view, 4> kAddOn2Sets = {"AA", "AB", "BA", "BB"};
// The five-digit add-on, by its check value (which it carries only in these parities).
inline constexpr std::array<std::string_view, 10> kAddOn5Sets = {
    "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

inline constexpr std::string_view kUPCEEndGuard = "010101";
inline constexpr std::string_view kAddOnStart = "1011";
inline constexpr std::string_view kAddOnSeparator = "01";

}  // namespace halvorin::symbologies::upc
