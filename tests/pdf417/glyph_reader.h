// Reads a glyph string back into codewords, row by row, through the glyph tables: the inverse of
// row assembly, for checking what the encoder wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf417/codewords.h"

namespace halvorin::pdf417::test {

// Each row's codewords, left indicator first and right indicator last; nothing when a row is not
// "+*", triples each followed by "*", then "-" and CR LF, or a triple is not in its row's table.
std::optional<std::vector<Codewords>> readGlyphString(const std::u16string& glyphs);

}  // namespace halvorin::pdf417::test
