// Splits a text into the lines a picture box prints: at carriage return + line feed pairs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvorin::picturebox {

// The lines of `text` as code points: n pairs give n + 1 lines (an empty text is one empty
// line). Surrogate pairs are joined, a lone surrogate becomes U+FFFD, and a carriage return or
// line feed outside a pair is dropped: it is neither drawn nor advances.
std::vector<std::u32string> splitLines(std::u16string_view text);

}  // namespace halvorin::picturebox
