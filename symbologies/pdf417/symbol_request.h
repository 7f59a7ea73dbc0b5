// A PDF417 symbol as a host asks for it: a text in one of its encodings, or bytes with the ECI
// that says how to read them, and any of the error-correction level, the columns and the rows
// fixed. The symbol goes through the component's own compaction, fitting, error correction and
// glyph string, so that a text the component would draw the same way comes out codeword for
// codeword as the component draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "symbologies/pdf417/text_encoding.h"

namespace halvorin::pdf417 {

struct SymbolRequest {
  // The text, in `encoding`; not used when `bytes` is set.
  std::u16string text;
  Encoding encoding = Encoding::Auto;
  // Bytes that stand for themselves, and the ECI (0 to 811799) to put in front of them; none:
  // no ECI, so a reader takes them as ISO/IEC 8859-1. An ECI goes with bytes only: a text's
  // follows from its encoding.
  std::optional<std::string> bytes;
  std::optional<std::int32_t> eci;
  std::optional<std::int16_t> level;    // 0 to 8; none: automatic
  std::optional<std::int16_t> columns;  // data columns, 1 to 30; none: automatic
  std::optional<std::int16_t> rows;     // 3 to 90: exactly these rows, the fewest columns for them
};

struct EncodedSymbol {
  std::u16string glyphs;  // for the barcode font, as the component prints it
  std::int16_t level = 0;
  std::int16_t columns = 0;
  std::int16_t rows = 0;
  int codewords = 0;          // rows times columns: everything between the row indicators
  int dataCodewords = 0;      // the ECI and the data, before padding and error correction
  bool levelLowered = false;  // less error correction than asked, so that the data fits
  std::optional<std::int32_t> eci;
  // What a reader shows (its ECI applied; ISO/IEC 8859-1 without one), as UTF-8; nothing for
  // bytes under an ECI this library cannot interpret.
  std::optional<std::string> readerText;
  std::vector<ReplacedCharacter> replaced;  // characters drawn as "?" (the code page only)
};

// Encodes the request, or refuses it with the library's error (number kObjectError, source
// "PDF417"), the description naming what is wrong and the limit: nothing to encode, a level,
// column count, row count or ECI out of its range, an ECI given with a text, or more data than
// the dimensions asked (or any symbol) can hold.
EncodedSymbol encodeSymbol(const SymbolRequest& request);

}  // namespace halvorin::pdf417
