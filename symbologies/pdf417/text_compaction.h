// Text compaction: characters of the text set as values of the four sub-modes, two per codeword.
#pragma once

#include <cstdint>
#include <span>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// Appends one text run. A symbol starts in text compaction, sub-mode Alpha, so the first run needs
// no latch; every later run begins with the text latch, which also returns to Alpha. The value
// list counts its digits (two per value) in 16 bits: past 32767 the overflow error is raised.
void writeTextRun(std::span<const std::uint8_t> codes, bool firstRun, Codewords& CodewordText);

}  // namespace halvorin::pdf417
