// The last block of a raw deflate stream (RFC 1951) from its literals and matches: with the
// fixed Huffman codes or with codes made for it (a dynamic block), whichever is smaller, or
// stored when even that is no smaller than the bytes themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halvorin::picturebox {

inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 258;
inline constexpr std::size_t kMaxDistance = 32768;
inline constexpr std::size_t kLiteralSymbols = 286;  // 256 bytes, the end of block, 29 lengths
inline constexpr std::size_t kDistanceSymbols = 30;

// A stream's literals and matches, in order, and how often each symbol occurs.
class DeflateTokens {
 public:
  // The tokens go into `store`, which the caller may keep from one stream to the next; `most` is
  // as many as there may be (more are not checked for).
  DeflateTokens(std::vector<std::uint32_t>& store, std::size_t most);

  void literal(std::uint8_t byte) {
    *next_++ = byte;
    ++literals_[byte];
    usedLiterals_[byte >> 6] |= std::uint64_t{1} << (byte & 63);
  }
  // A match of kMinMatch to kMaxMatch bytes, 1 to kMaxDistance bytes back.
  void match(std::size_t length, std::size_t distance);

  // After the last token: the end of block, and the lists of the symbols used.
  void end();

  std::span<const std::uint32_t> tokens() const {
    return std::span<const std::uint32_t>(tokens_.data(), next_);
  }
  std::span<const std::uint32_t> literalFrequencies() const { return literals_; }
  std::span<const std::uint32_t> distanceFrequencies() const { return distances_; }
  // The symbols that occur, ascending (after end()).
  std::span<const std::uint16_t> usedLiterals() const {
    return std::span(literalList_).first(literalCount_);
  }
  std::span<const std::uint16_t> usedDistances() const {
    return std::span(distanceList_).first(distanceCount_);
  }
  // The extra bits of every length and distance, which are the same in any code.
  std::size_t extraBits() const { return extraBits_; }

 private:
  std::vector<std::uint32_t>& tokens_;
  std::uint32_t* next_;
  std::array<std::uint32_t, kLiteralSymbols> literals_{};
  std::array<std::uint32_t, kDistanceSymbols> distances_{};
  std::array<std::uint64_t, (kLiteralSymbols + 63) / 64> usedLiterals_{};  // one bit a symbol
  std::uint32_t usedDistances_ = 0;
  std::size_t extraBits_ = 0;
  std::array<std::uint16_t, kLiteralSymbols> literalList_;
  std::array<std::uint16_t, kDistanceSymbols> distanceList_;
  std::size_t literalCount_ = 0, distanceCount_ = 0;
};

// Appends the tokens to `out` as one last block with fixed or dynamic codes, whichever is
// smaller, and returns true; or, when that block would take `storedBytes` or more, appends
// nothing and returns false.
bool writeCompressedBlock(const DeflateTokens& tokens, std::size_t storedBytes,
                          std::vector<std::uint8_t>& out);

// The bits of the tokens as one last dynamic block: exactly, and a lower bound that takes a
// fraction of the work (no codes are made), which settles most small streams for the fixed
// codes without making the dynamic ones.
std::size_t dynamicBlockBits(const DeflateTokens& tokens);
std::size_t dynamicBlockBitsAtLeast(const DeflateTokens& tokens);

// The size of `size` bytes as stored blocks, and those blocks, the last one last.
std::size_t storedBlocksBytes(std::size_t size);
void writeStoredBlocks(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);

}  // namespace halvorin::picturebox
