#include "symbologies/ean/ean_tables.h"

#include <array>

namespace halvorin::ean {
namespace {

// Number set A (odd parity): the left half of EAN-8, and of EAN-13 where the parity says "O".
constexpr std::array<std::u16string_view, 10> kLPatterns = {
    u"0001101", u"0011001", u"0010011", u"0111101", u"0100011",
    u"0110001", u"0101111", u"0111011", u"0110111", u"0001011",
};

// Number set B (even parity): the left half of EAN-13 where the parity says "E". Each entry is
// the number set C entry read backwards.
constexpr std::array<std::u16string_view, 10> kGPatterns = {
    u"0100111", u"0110011", u"0011011", u"0100001", u"0011101",
    u"0111001", u"0000101", u"0010001", u"0001001", u"0010111",
};

// Number set C: the right half of both symbols and the check digit. Each entry is the number
// set A entry with every module inverted.
constexpr std::array<std::u16string_view, 10> kRPatterns = {
    u"1110010", u"1100110", u"1101100", u"1000010", u"1011100",
    u"1001110", u"1010000", u"1000100", u"1001000", u"1110100",
};

// For each leading digit of an EAN-13 number, the parity of the six left-half digits in order.
constexpr std::array<std::u16string_view, 10> kParityPatterns = {
    u"OOOOOO", u"OOEOEE", u"OOEEOE", u"OOEEEO", u"OEOOEE",
    u"OEEOOE", u"OEEEOO", u"OEOEOE", u"OEOEEO", u"OEEOEO",
};

}  // namespace

void BuildEANTables(EANState& state) {
  state.LPatterns = kLPatterns;
  state.GPatterns = kGPatterns;
  state.RPatterns = kRPatterns;
  state.ParityPatterns = kParityPatterns;
}

}  // namespace halvorin::ean
