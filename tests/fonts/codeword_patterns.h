#pragma once

#include <array>
#include <string>
#include <vector>

namespace halvorin::fonts {

// The 17-module patterns of the codewords 0..928 of the row clusters 0, 3 and 6 (indexed 0, 1,
// 2), read from data/pdf417-clusters.txt.
using ClusterPatterns = std::array<std::vector<std::string>, 3>;
ClusterPatterns loadClusterPatterns();

// The three letters the glyph string uses for a codeword pattern: its opening bar and closing
// space fall to the "*" glyphs around it, and the 15 modules between them make three 5-bit
// letters, most significant bit first.
std::string glyphLettersFor(const std::string& pattern);

}  // namespace halvorin::fonts
