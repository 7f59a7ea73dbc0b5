// Reed-Solomon error correction over GF(929).
#pragma once

#include <cstdint>
#include <span>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// The 2^(level+1) error-correction codewords of a level (0 to 8; others raise the
// subscript-out-of-range error) for the given codewords, in symbol order: the negated remainder
// of the codeword polynomial times x^k divided by the generator polynomial, highest power first.
Codewords errorCorrectionCodewords(std::span<const Codeword> codewords, std::int16_t level);

// Appends the error-correction codewords of all codewords so far.
void appendErrorCorrection(Codewords& CodewordText, std::int16_t level);

}  // namespace halvorin::pdf417
