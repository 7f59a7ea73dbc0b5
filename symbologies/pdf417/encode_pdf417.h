// The PDF417 encoder: a text in, the symbol out as a glyph string for the barcode font.
#pragma once

#include <cstdint>
#include <string>

#include "symbologies/pdf417/codewords.h"
#include "symbologies/pdf417/result_codes.h"

namespace halvorin::pdf417 {

// Encodes BarText as a PDF417 symbol. zLevel: the error-correction level 0 to 8, or -1 for
// automatic; on return the level used. zColumns: the data columns, below 1 for automatic; on
// return the number used. zErrCode: on return 0 or a result code (result_codes.h); for codes 1,
// 2 and 3 the result is empty. Counters are 16-bit: texts past them raise the overflow error.
std::u16string EncodePDF417(const std::u16string& BarText, std::int16_t& zLevel,
                            std::int16_t& zColumns, std::int16_t& zErrCode);

// The symbol's complete codeword sequence (length descriptor, data, padding, error correction),
// row by row, with the same parameters and result codes; empty where the glyph string would be.
Codewords buildSymbolCodewords(const std::u16string& BarText, std::int16_t& zLevel,
                               std::int16_t& zColumns, std::int16_t& zErrCode);

}  // namespace halvorin::pdf417
