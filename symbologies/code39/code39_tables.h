// The Code 39 tables: the 44 characters in value order and the pattern of every value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "symbologies/code39/code39_state.h"

namespace halvorin::code39 {

// The 44 characters in value order: a character's value is its position here. The one
// definition of the set, which the facade's messages and read-back take too.
inline constexpr std::u16string_view kCharSet39 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// The start and stop character "*": value 43, never a data or check value.
inline constexpr std::int16_t kStartStop = 43;
// The check value is the sum of the data values modulo this.
inline constexpr std::int16_t kCheckModulus = 43;
// Every pattern's modules: five bars and four spaces, three of the nine elements wide (two
// modules) and the rest narrow (one module). Patterns hold no inter-character gap.
inline constexpr std::size_t kPatternModules = 12;

// Sets CharSet39 and SymbolPatterns of the module state. The tables are constant data, worked
// out once when the library is compiled, so "building" them is pointing the state at them.
void BuildCode39Table(Code39State& state);

// The position of `c` in the state's CharSet39, as its find gives it (npos when absent): from
// a table for the set BuildCode39Table sets, so that a character costs one look, not a search.
std::size_t positionInCharSet(const Code39State& state, char16_t c) noexcept;

}  // namespace halvorin::code39
