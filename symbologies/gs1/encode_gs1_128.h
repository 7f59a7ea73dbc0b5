// GS1-128: GS1 element strings in a Code 128 symbol, function character 1 after the start
// character and after each field whose length its AI does not fix, and SSCC-18, the serial
// shipping container code as a GS1-128 symbol with AI (00).
#pragma once

#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::gs1 {

// The symbol of element strings written "(01)09521234543213(10)ABC123" or with square brackets.
// Every AI is checked against the GS1 table (its length, character set, check digit, dates);
// throws EncodeError (source "GS1-128") naming the AI and the position of the first fault.
LinearSymbol encodeGs1128(std::string_view text);

// The symbol of an SSCC from 17 digits (the check digit computed) or 18 (the check digit
// verified); throws EncodeError (source "SSCC-18").
LinearSymbol encodeSscc18(std::string_view digits);

}  // namespace halvorin::symbologies::gs1
