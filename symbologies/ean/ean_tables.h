// The EAN digit tables: number sets A, B and C, and the parities that the leading digit of an
// EAN-13 number selects for its left half.
#pragma once

#include <string_view>

#include "symbologies/ean/ean_state.h"

namespace halvorin::ean {

// The guard patterns. Guard modules are drawn longer than digit modules.
inline constexpr std::u16string_view kStartGuard = u"101";
inline constexpr std::u16string_view kCentreGuard = u"01010";
inline constexpr std::u16string_view kEndGuard = u"101";

// The letters of a parity word: odd parity takes LPatterns, even parity GPatterns.
inline constexpr char16_t kOddParity = u'O';
inline constexpr char16_t kEvenParity = u'E';

// Sets LPatterns, GPatterns, RPatterns and ParityPatterns of the module state. The tables are
// constant data, so "building" them is pointing the state at them.
void BuildEANTables(EANState& state);

}  // namespace halvorin::ean
