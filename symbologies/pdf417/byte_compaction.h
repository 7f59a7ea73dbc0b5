// Byte compaction: any character code, six bytes to five codewords.
#pragma once

#include <cstdint>
#include <span>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// Appends one byte run. A single byte is shifted with 913 while text compaction is in force (the
// shift exists only there); after a numeric run it is latched with 901 instead. Longer runs latch
// with 924 when their length is a multiple of six, else with 901.
void writeByteRun(std::span<const std::uint8_t> codes, bool textInForce, Codewords& CodewordText);

}  // namespace halvorin::pdf417
