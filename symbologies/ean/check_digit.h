// The modulo-10 check digit of EAN-13 and EAN-8 (the GS1 check digit), accumulated digit by digit
// in CheckSum.
#pragma once

#include <cstdint>

#include "symbologies/ean/ean_state.h"

namespace halvorin::ean {

// The weight of the given digit at `position` (1 for the leftmost) of `count`: 3 when its
// place counted from the right end is odd, else 1, so the rightmost given digit weighs 3.
std::int16_t digitWeight(std::int16_t position, std::int16_t count);

// CheckSum += weight × digit, in 16-bit arithmetic.
void AddWeightedDigit(EANState& state, std::int16_t position, std::int16_t count,
                      std::int16_t digit);

// CheckDigit := the digit that makes CheckSum up to a multiple of 10.
void ComputeCheckDigit(EANState& state);

}  // namespace halvorin::ean
