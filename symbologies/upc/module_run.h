// Appending a symbol's modules: patterns from the digit tables, each module with how far its bar
// reaches.
#pragma once

#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::upc {

// Appends `pattern` ('1' bar, '0' space) to the symbol; its bars reach `reach`, its spaces carry
// Normal.
void appendPattern(LinearSymbol& symbol, std::string_view pattern, BarReach reach);

// The 7 modules of `digit` ('0' to '9') in number set `set` ('A', 'B' or 'C').
std::string_view digitPattern(char set, char digit);

}  // namespace halvorin::symbologies::upc
