// Length-limited canonical Huffman codes, as deflate's dynamic blocks carry them (RFC 1951,
// 3.2.2): code lengths made from symbol frequencies, and the codes those lengths stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace halvorin::picturebox {

// The longest code a deflate block may use for its symbols, and for the code lengths' own code.
inline constexpr int kMaxCodeLength = 15;
inline constexpr int kMaxCodeLengthCodeLength = 7;

// Writes into `lengths` (as many as `frequencies`, at most 288) a code length of at most
// `maxLength` for every symbol: 0 for a symbol that never occurs, shorter codes for the frequent
// ones, the total `sum(frequency * length)` as small as Huffman's algorithm makes it within the
// limit. `used` lists the symbols whose frequency is not 0, ascending. At least two symbols get
// a code (the first unused ones are taken when fewer occur), so that the code is complete, as
// every decoder accepts it. `maxLength` is at most 15 and leaves room for every symbol:
// `2^maxLength >= frequencies.size()`.
void buildCodeLengths(std::span<const std::uint32_t> frequencies,
                      std::span<const std::uint16_t> used, int maxLength,
                      std::span<std::uint8_t> lengths);

// A code ready to be written least significant bit first, as deflate packs Huffman codes.
struct HuffmanCode {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

// The canonical codes for `lengths` (each 0 to 15; 0 for no code) into `codes`.
void canonicalCodes(std::span<const std::uint8_t> lengths, std::span<HuffmanCode> codes);

}  // namespace halvorin::picturebox
