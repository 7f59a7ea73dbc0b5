// ITF-14: a GTIN-14 in interleaved 2 of 5, with its bearer bars and quiet zones.
#pragma once

#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::itf {

struct Itf14Options {
  // Bearer bars as a frame around the symbol and its quiet zones; otherwise a bar above and a bar
  // below only, which the standard allows where a frame cannot be printed.
  bool frame = true;
};

// The symbol of 13 digits (the check digit computed) or 14 (the check digit verified); throws
// EncodeError (source "ITF-14") naming the position of what is wrong.
LinearSymbol encodeItf14(std::string_view digits, Itf14Options options = {});

}  // namespace halvorin::symbologies::itf
