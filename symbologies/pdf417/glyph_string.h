// Row assembly: the codewords in rows between their row indicators, as glyphs of the barcode font.
#pragma once

#include <cstdint>
#include <string>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

struct RowIndicators {
  Codeword left = 0;
  Codeword right = 0;
  friend bool operator==(const RowIndicators&, const RowIndicators&) = default;
};

// The indicators of row `row` (from 0) of a symbol of `rows` rows: between them they tell a
// reader the row count, the level and the column count, spread over three rows.
RowIndicators rowIndicators(std::int16_t row, std::int16_t rows, std::int16_t level,
                            std::int16_t columns);

// The symbol as glyph text: one line per row, "+*", then each codeword's three glyph letters
// from its row's cluster followed by "*", then "-" and a carriage return and line feed. The
// codeword count must be a whole number of rows.
std::u16string buildGlyphString(const Codewords& CodewordText, std::int16_t level,
                                std::int16_t columns);

}  // namespace halvorin::pdf417
