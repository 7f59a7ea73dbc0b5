// Turns a PDF417 symbol's data codewords back into the bytes they hold, as a decoder does:
// text compaction with its four sub-modes, latches and shifts; byte compaction in groups of six
// bytes (901, 924) and the one-byte shift (913); numeric compaction in groups of up to 44
// digits. The symbol starts in text compaction, sub-mode Alpha; trailing padding (900) holds
// nothing.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::testing {

// The bytes, or nothing and why not.
std::optional<std::string> decompactPdf417(std::span<const pdf417::Codeword> data,
                                           std::string& why);

}  // namespace halvorin::testing
