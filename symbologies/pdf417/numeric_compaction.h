// Numeric compaction: up to 44 digits at a time as one base-900 number.
#pragma once

#include <cstdint>
#include <span>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// Appends one digit run (character codes '0' to '9'): the numeric latch, then each group of 44
// digits (the last holds the rest) with a leading 1 in base 900, most significant first.
void writeNumericRun(std::span<const std::uint8_t> codes, Codewords& CodewordText);

}  // namespace halvorin::pdf417
