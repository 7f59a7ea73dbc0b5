// The patterns of the EAN/UPC family, defined once: for the component's EAN-13 and EAN-8 (whose
// tables, ean_tables.h, are made from them) and for the encoders of symbologies/upc. A digit's 7
// modules in number sets A, B and C, the number sets of EAN-13's left half, and the guards; '1'
// is a bar module, '0' a space.
#pragma once

#include <array>
#include <string_view>

namespace halvorin::ean::patterns {

// Number set A (odd parity): the left half of EAN-8, and of EAN-13 where its leading digit says
// so.
inline constexpr std::array<std::string_view, 10> kNumberSetA = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Number set B (even parity): the rest of EAN-13's left half. Each entry is the number set C
// entry read backwards.
inline constexpr std::array<std::string_view, 10> kNumberSetB = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111",
};

// Number set C: the right half of both symbols and the check digit. Each entry is the number set
// A entry with every module inverted.
inline constexpr std::array<std::string_view, 10> kNumberSetC = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100",
};

// For each leading digit of an EAN-13 number, the number set ('A' or 'B') of each of the six
// left-half digits in order: the leading digit has no pattern of its own.
inline constexpr std::array<std::string_view, 10> kEAN13LeftSets = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// The guards at both ends and in the centre. Their bars are drawn longer than the digits'.
inline constexpr std::string_view kNormalGuard = "101";
inline constexpr std::string_view kCentreGuard = "01010";

}  // namespace halvorin::ean::patterns
