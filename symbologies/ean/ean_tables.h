// The EAN digit tables as the module holds them: number sets A, B and C, and the parities that
// the leading digit of an EAN-13 number selects for its left half, made from the family's
// patterns (ean_patterns.h).
#pragma once

#include <array>
#include <string_view>

#include "symbologies/ean/ean_patterns.h"
#include "symbologies/ean/ean_state.h"
#include "symbologies/wide_patterns.h"

namespace halvorin::ean {

inline constexpr auto kGuardStorage =
    symbologies::widenPatterns<5>(std::array{patterns::kNormalGuard, patterns::kCentreGuard});

// The guard patterns. Guard modules are drawn longer than digit modules.
inline constexpr std::u16string_view kStartGuard = symbologies::viewsOf(kGuardStorage)[0];
inline constexpr std::u16string_view kCentreGuard = symbologies::viewsOf(kGuardStorage)[1];
inline constexpr std::u16string_view kEndGuard = symbologies::viewsOf(kGuardStorage)[0];

// The letters of a parity word: odd parity takes LPatterns, even parity GPatterns.
inline constexpr char16_t kOddParity = u'O';
inline constexpr char16_t kEvenParity = u'E';

// Sets LPatterns, GPatterns, RPatterns and ParityPatterns of the module state. The tables are
// constant data, so "building" them is pointing the state at them.
void BuildEANTables(EANState& state);

}  // namespace halvorin::ean
