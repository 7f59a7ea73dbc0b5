// A deflate stream (RFC 1951) of image rows that come in bands of equal rows, written in one
// pass over the distinct rows only: what PNG needs for a barcode, whose hundreds of rows are a
// handful of distinct ones.
//
// Each band's first row is coded against the row above it (the bytes it shares with it as
// matches one row back) and against its own last few bytes (runs of one byte, short patterns);
// the band's other rows are one long match one row back, which goes on into what the next
// band's row shares with it. A general compressor would search for those matches in every row;
// here they are known. The stream is one block: with the fixed Huffman codes or with codes made
// for it, whichever is smaller (format/deflate_block.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halvorin::picturebox {

// `count` equal rows of `row.size()` bytes.
struct RowBand {
  std::span<const std::uint8_t> row;
  std::size_t count;
};

// The largest row the stream can refer back to: deflate reaches 32768 bytes back.
inline constexpr std::size_t kMaxDeflateRow = 32768;

// Appends the raw deflate stream of the bands, in order, to `out`. Every row has the same size,
// 1 to kMaxDeflateRow bytes, and every count is 1 or more.
void deflateBands(std::span<const RowBand> bands, std::vector<std::uint8_t>& out);

}  // namespace halvorin::picturebox
