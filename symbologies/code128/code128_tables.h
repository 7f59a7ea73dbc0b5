// The Code 128 tables: the characters of code set B and the pattern of every symbol value, made
// from the symbol characters' one definition (code128_patterns.h).
#pragma once

#include <string_view>

#include "symbologies/code128/code128_patterns.h"
#include "symbologies/code128/code128_state.h"

namespace halvorin::code128 {

// Characters 32 to 126: a character's set-B value is its position here. The one definition of
// what the module encodes, which the facade's messages take too.
inline constexpr std::u16string_view kCharSetB =
    u" !\"#$%&'()*+,-./"
    u"0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// Symbol values with a meaning of their own.
using patterns::kCodeB;
using patterns::kCodeC;
using patterns::kStartB;
using patterns::kStartC;
// The 13-module stop pattern, held as two entries.
inline constexpr std::int16_t kStop = 106;
inline constexpr std::int16_t kStopEnd = 107;

// Sets CharSetB and SymbolPatterns of the module state. The tables are constant data, so
// "building" them is pointing the state at them.
void BuildCode128Table(Code128State& state);

}  // namespace halvorin::code128
