// Code 39 encoding: the validated text to the symbol values of the whole symbol.
#pragma once

#include "symbologies/code39/code39_state.h"

namespace halvorin::code39 {

// Replaces SymbolValues by the start character, one value per character of DataText, the
// modulo-43 check value when WithCheckSum is set, and the stop character. The 16-bit sum of the
// data values is formed for every text and raises overflow (6) past 32,767. Needs the tables of
// BuildCode39Table and a text that ValidateCode39Text has passed.
void EncodeCode39(Code39State& state);

}  // namespace halvorin::code39
