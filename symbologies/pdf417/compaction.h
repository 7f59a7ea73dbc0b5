// Compaction: the caller's text as the symbol's data codewords.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// The code of every character in the ANSI code page ("?" where it has none).
std::vector<std::uint8_t> characterCodes(const std::u16string& BarText);

// The data codewords of a non-empty text: its runs, each written in its compaction mode with the
// latches and shifts between them. Texts past the 16-bit counters raise the overflow error.
Codewords compactText(const std::u16string& BarText);

// The same for character codes already in hand (the text's codes, or bytes that stand for
// themselves): what follows the codewords is read in text compaction, sub-mode Alpha, as at the
// start of a symbol.
Codewords compactCodes(std::span<const std::uint8_t> codes);

}  // namespace halvorin::pdf417
