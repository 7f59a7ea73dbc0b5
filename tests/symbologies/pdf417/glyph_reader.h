// Reads a glyph string back into codewords, row by row, through the glyph tables: the inverse of
// row assembly, for checking what the encoder wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417::test {

// Each row's codewords, left indicator first and right indicator last; nothing when a row is not
// "+*", triples each followed by "*", then "-" and CR LF, or a triple is not in its row's table.
std::optional<std::vector<Codewords>> readGlyphString(const std::u16string& glyphs);

// A symbol read back and checked as a scanner checks it: every row's indicators agree with the
// rows, columns and level they state, and the Reed-Solomon codewords leave no syndrome.
struct SymbolReading {
  int rows = 0;
  int columns = 0;  // data columns, indicators not counted
  int level = 0;
  // The data region row by row: the length descriptor, the data, the padding and the
  // error-correction codewords.
  Codewords codewords;
  // The data and padding codewords alone (what the length descriptor counts, less itself).
  Codewords data;
  std::string fault;  // empty when the symbol reads
};

SymbolReading readSymbol(const std::u16string& glyphs);

}  // namespace halvorin::pdf417::test
