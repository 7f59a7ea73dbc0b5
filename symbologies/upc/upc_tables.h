// The digit tables of the EAN/UPC family: number sets A, B and C, the parities of EAN-13's left
// half, of UPC-E and of the two- and five-digit add-ons, and the guard patterns.
#pragma once

#include <array>
#include <string_view>

namespace halvorin::symbologies::upc {

// A digit's 7 modules in number set A (odd parity), B (even parity) and C (the right half).
// Every C entry is the complement of the A entry, every B entry the C entry read backwards.
inline constexpr std::array<std::string_view, 10> kSetA = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011"};
inline constexpr std::array<std::string_view, 10> kSetB = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111"};
inline constexpr std::array<std::string_view, 10> kSetC = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100"};

// The set of each digit in a run: 'A' for set A (odd parity), 'B' for set B (even parity).
// EAN-13's left half, by its leading digit (which no pattern of its own encodes).
inline constexpr std::array<std::string_view, 10> kEAN13LeftSets = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E's six digits in number system 0, by the check digit; number system 1 swaps A and B.
inline constexpr std::array<std::string_view, 10> kUPCESets = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
    "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// The two-digit add-on, by its value modulo 4.
inline constexpr std::array<std::string_view, 4> kAddOn2Sets = {"AA", "AB", "BA", "BB"};
// The five-digit add-on, by its check value (which it carries only in these parities).
inline constexpr std::array<std::string_view, 10> kAddOn5Sets = {
    "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

inline constexpr std::string_view kNormalGuard = "101";  // both ends of EAN-13 and UPC-A
inline constexpr std::string_view kCentreGuard = "01010";
inline constexpr std::string_view kUPCEEndGuard = "010101";
inline constexpr std::string_view kAddOnStart = "1011";
inline constexpr std::string_view kAddOnSeparator = "01";

}  // namespace halvorin::symbologies::upc
