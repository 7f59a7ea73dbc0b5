// The error-correction level, the rows and columns of the symbol, and the codewords that fill it
// to whole rows: everything about the symbol's size.
#pragma once

#include <cstdint>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

inline constexpr std::int16_t kMaxCodewords = 928;
inline constexpr std::int16_t kMaxRows = 90;
inline constexpr std::int16_t kMinRows = 3;
inline constexpr std::int16_t kMaxColumns = 30;
inline constexpr std::int16_t kMaxLevel = 8;

// The level chosen for n data codewords when the caller leaves it open.
std::int16_t automaticLevel(std::int16_t dataCount);

// Data, length descriptor and error-correction codewords: n + 1 + 2^(level+1). Outside 16 bits
// it raises the overflow error.
std::int16_t totalCodewords(std::int16_t dataCount, std::int16_t level);

// About 1.3 times as many columns as the square layout of 17-module codewords on rows three
// modules high would take; at least 1, at most 30.
std::int16_t automaticColumns(std::int16_t total);

// Chooses the level (zLevel below 0: automatic) and the columns (below 1: automatic; above 30:
// 30), lowering the level while the symbol would pass 928 codewords (code 10). Returns false with
// code 2 (still more than 928 codewords) or 3 (more than 90 rows) in zErrCode; zLevel and
// zColumns hold the values chosen so far either way.
bool fitSymbol(std::int16_t dataCount, std::int16_t& zLevel, std::int16_t& zColumns,
               std::int16_t& zErrCode);

// Fills the data codewords with 900s to whole rows (at least three) and puts the length
// descriptor in front: the count of itself, the data and the padding.
void padSymbol(Codewords& CodewordText, std::int16_t level, std::int16_t columns);

}  // namespace halvorin::pdf417
