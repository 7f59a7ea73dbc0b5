// Code 128 encoding in code sets B and C: text to the symbol values of the whole symbol.
#pragma once

#include <string>
#include <string_view>

#include "symbologies/code128/code128_state.h"

namespace halvorin::code128 {

// Appends the set-B value of one character, preceded when needed by Start B or Code B. A
// character that set B does not hold is appended as -1; its pattern lookup fails later.
void AppendSetB(Code128State& state, std::u16string_view s);

// Appends the value 0 to 99 of two digits, preceded when needed by Start C or Code C.
void AppendSetC(Code128State& state, std::u16string_view s);

// Replaces SymbolValues by the complete symbol: start, data, check value and the two-entry
// stop. Needs the tables of BuildCode128Table. A text over 32,767 characters raises overflow (6)
// before any value is appended.
void EncodeCode128(Code128State& state, const std::u16string& BarText);

}  // namespace halvorin::code128
