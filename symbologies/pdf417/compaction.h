// Compaction: the caller's text as the symbol's data codewords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// The code of every character in the ANSI code page ("?" where it has none).
std::vector<std::uint8_t> characterCodes(const std::u16string& BarText);

// The data codewords of a non-empty text: its runs, each written in its compaction mode with the
// latches and shifts between them. Texts past the 16-bit counters raise the overflow error.
Codewords compactText(const std::u16string& BarText);

}  // namespace halvorin::pdf417
