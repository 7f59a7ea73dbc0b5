#include "format/deflate_block.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "format/huffman_code.h"

namespace halvorin::picturebox {
namespace {

constexpr std::size_t kEndOfBlock = 256;
constexpr std::size_t kFirstLength = 257;
constexpr std::size_t kCodeLengthSymbols = 19;
constexpr std::size_t kMaxStoredBlock = 65535;

// A literal is its byte; a match has the top bit, its length less 3 above bit 15 and its
// distance less 1 below.
constexpr std::uint32_t kMatchBit = 0x80000000u;

// ---- Deflate's tables (RFC 1951, 3.2.5 and 3.2.6) -----------------------------------------------

// Lengths 3 to 258 and distances 1 to 32768: the base of each symbol and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The length symbol (0 to 28, after 257) of every length 3 to 258.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthSymbol = [] {
  std::array<std::uint8_t, kMaxMatch + 1> symbols{};
  for (std::size_t s = 0; s + 1 < kLengthBase.size(); ++s) {
    for (std::size_t l = kLengthBase[s]; l < kLengthBase[s + 1]; ++l) {
      symbols[l] = static_cast<std::uint8_t>(s);
    }
  }
  symbols[kMaxMatch] = 28;  // 258 has a symbol of its own, not 227 + 31
  return symbols;
}();

// The distance symbol of distance - 1: the first 256 directly, the rest by 128s.
constexpr std::array<std::uint8_t, 512> kDistanceSymbolOf = [] {
  std::array<std::uint8_t, 512> symbols{};
  for (std::size_t s = 0; s < kDistanceBase.size(); ++s) {
    const std::size_t end = s + 1 < kDistanceBase.size() ? kDistanceBase[s + 1] : kMaxDistance + 1;
    for (std::size_t d = kDistanceBase[s]; d < end; ++d) {
      symbols[d - 1 < 256 ? d - 1 : 256 + ((d - 1) >> 7)] = static_cast<std::uint8_t>(s);
    }
  }
  return symbols;
}();

std::size_t distanceSymbol(std::size_t distance) {
  return kDistanceSymbolOf[distance - 1 < 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
}

// The fixed codes' lengths; the literal code has two symbols more, which never occur.
constexpr std::array<std::uint8_t, 288> kFixedLiteralLengths = [] {
  std::array<std::uint8_t, 288> lengths{};
  for (std::size_t s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return lengths;
}();
constexpr std::uint8_t kFixedDistanceLength = 5;

// The order in which the code lengths' own code lengths are sent.
constexpr std::array<std::uint8_t, kCodeLengthSymbols> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// ---- Writing bits -------------------------------------------------------------------------------

// Bits go out least significant first, as deflate packs them, four bytes at a time into room
// made beforehand.
class BitWriter {
 public:
  // At most `most` bytes will be written.
  BitWriter(std::vector<std::uint8_t>& out, std::size_t most) : out_(out), at_(out.size()) {
    out_.resize(at_ + most + 8);  // 8 to spare: whole words are stored
  }

  // 0 to 32 bits.
  void put(std::uint32_t bits, int count) {
    buffer_ |= std::uint64_t{bits} << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      // Little-endian order is deflate's byte order.
      const auto word = static_cast<std::uint32_t>(buffer_);
      const std::uint8_t bytes[4] = {
          static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
      std::memcpy(out_.data() + at_, bytes, 4);
      at_ += 4;
      buffer_ >>= 32;
      filled_ -= 32;
    }
  }
  void put(HuffmanCode code) { put(code.bits, code.length); }

  void finish() {
    while (filled_ > 0) {
      out_[at_++] = static_cast<std::uint8_t>(buffer_);
      buffer_ >>= 8;
      filled_ -= 8;
    }
    out_.resize(at_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t at_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// ---- The compressed blocks ----------------------------------------------------------------------

// The two codes of a compressed block.
struct Codes {
  std::array<HuffmanCode, 288> literals{};
  std::array<HuffmanCode, kDistanceSymbols> distances{};
};

// The bits of the tokens (and the end of block) in codes of these lengths.
std::size_t codedBits(const DeflateTokens& t, std::span<const std::uint8_t> literalLengths,
                      std::span<const std::uint8_t> distanceLengths) {
  std::size_t bits = t.extraBits();
  for (const std::uint16_t s : t.usedLiterals()) {
    bits += std::size_t{t.literalFrequencies()[s]} * literalLengths[s];
  }
  for (const std::uint16_t s : t.usedDistances()) {
    bits += std::size_t{t.distanceFrequencies()[s]} * distanceLengths[s];
  }
  return bits;
}

std::size_t fixedCodedBits(const DeflateTokens& t) {
  std::size_t bits = t.extraBits();
  for (const std::uint16_t s : t.usedLiterals()) {
    bits += std::size_t{t.literalFrequencies()[s]} * kFixedLiteralLengths[s];
  }
  for (const std::uint16_t s : t.usedDistances()) {
    bits += std::size_t{t.distanceFrequencies()[s]} * kFixedDistanceLength;
  }
  return bits;
}

// A dynamic block's codes and its header: the code lengths, run-length coded with 16 (the
// length before, 3 to 6 times), 17 (0, 3 to 10 times) and 18 (0, 11 to 138 times), and the
// code of those.
class DynamicHeader {
 public:
  std::array<std::uint8_t, kLiteralSymbols> literalLengths;
  std::array<std::uint8_t, kDistanceSymbols> distanceLengths;
  std::size_t bits = 0;  // the whole header, with the block's first three bits

  explicit DynamicHeader(const DeflateTokens& t) {
    buildCodeLengths(t.literalFrequencies(), t.usedLiterals(), kMaxCodeLength, literalLengths);
    buildCodeLengths(t.distanceFrequencies(), t.usedDistances(), kMaxCodeLength, distanceLengths);
    literalCount_ = kLiteralSymbols;
    while (literalCount_ > kFirstLength && literalLengths[literalCount_ - 1] == 0) --literalCount_;
    distanceCount_ = kDistanceSymbols;
    while (distanceCount_ > 1 && distanceLengths[distanceCount_ - 1] == 0) --distanceCount_;

    // Both lists of lengths are one sequence to the run-length code.
    std::array<std::uint8_t, kLiteralSymbols + kDistanceSymbols> all;
    std::copy_n(literalLengths.begin(), literalCount_, all.begin());
    std::copy_n(distanceLengths.begin(), distanceCount_, all.begin() + literalCount_);
    runLengthCode(std::span(all).first(literalCount_ + distanceCount_));

    std::array<std::uint16_t, kCodeLengthSymbols> used;
    std::size_t usedCount = 0;
    for (std::uint16_t s = 0; s < kCodeLengthSymbols; ++s) {
      if (runFrequencies_[s] > 0) used[usedCount++] = s;
    }
    buildCodeLengths(runFrequencies_, std::span(used).first(usedCount), kMaxCodeLengthCodeLength,
                     runLengths_);
    codeLengthCount_ = kCodeLengthSymbols;
    while (codeLengthCount_ > 4 && runLengths_[kCodeLengthOrder[codeLengthCount_ - 1]] == 0) {
      --codeLengthCount_;
    }
    bits = 3 + 5 + 5 + 4 + 3 * codeLengthCount_;
    for (std::size_t s = 0; s < kCodeLengthSymbols; ++s) {
      bits += std::size_t{runFrequencies_[s]} * (runLengths_[s] + kRunExtraBits[s]);
    }
  }

  void write(BitWriter& out) const {
    out.put(0b101, 3);  // the last block, dynamic codes
    out.put(static_cast<std::uint32_t>(literalCount_ - kFirstLength), 5);
    out.put(static_cast<std::uint32_t>(distanceCount_ - 1), 5);
    out.put(static_cast<std::uint32_t>(codeLengthCount_ - 4), 4);
    for (std::size_t i = 0; i < codeLengthCount_; ++i) {
      out.put(runLengths_[kCodeLengthOrder[i]], 3);
    }
    std::array<HuffmanCode, kCodeLengthSymbols> codes;
    canonicalCodes(runLengths_, codes);
    for (const std::uint16_t run : std::span(runs_).first(runCount_)) {
      const std::size_t symbol = run & 31u;
      out.put(codes[symbol]);
      out.put(run >> 5, kRunExtraBits[symbol]);
    }
  }

 private:
  static constexpr std::array<std::uint8_t, kCodeLengthSymbols> kRunExtraBits = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

  void add(std::size_t symbol, std::size_t extra = 0) {
    runs_[runCount_++] = static_cast<std::uint16_t>(symbol | extra << 5);
    ++runFrequencies_[symbol];
  }

  void runLengthCode(std::span<const std::uint8_t> lengths) {
    for (std::size_t i = 0; i < lengths.size();) {
      const std::uint8_t length = lengths[i];
      std::size_t run = 1;
      if (length == 0) {  // most lengths are 0, in long runs: eight at a time
        std::uint64_t word = 0;
        while (i + run + 8 <= lengths.size() &&
               (std::memcpy(&word, lengths.data() + i + run, 8), word == 0)) {
          run += 8;
        }
      }
      while (i + run < lengths.size() && lengths[i + run] == length) ++run;
      i += run;
      if (length == 0) {
        for (; run >= 11; run -= std::min<std::size_t>(run, 138)) {
          add(18, std::min<std::size_t>(run, 138) - 11);
        }
        if (run >= 3) {
          add(17, run - 3);
          run = 0;
        }
      } else {
        add(length);
        for (--run; run >= 3; run -= std::min<std::size_t>(run, 6)) {
          add(16, std::min<std::size_t>(run, 6) - 3);
        }
      }
      for (; run > 0; --run) add(length);
    }
  }

  std::size_t literalCount_ = 0, distanceCount_ = 0, codeLengthCount_ = 0;
  // Each run-length symbol with its extra bits' value above: at most one for every length.
  std::array<std::uint16_t, kLiteralSymbols + kDistanceSymbols> runs_;
  std::size_t runCount_ = 0;
  std::array<std::uint32_t, kCodeLengthSymbols> runFrequencies_{};
  std::array<std::uint8_t, kCodeLengthSymbols> runLengths_;
};

void writeTokens(const DeflateTokens& t, const Codes& codes, BitWriter& out) {
  for (const std::uint32_t token : t.tokens()) {
    if ((token & kMatchBit) == 0) {
      out.put(codes.literals[token]);
      continue;
    }
    const std::size_t length = (token >> 15 & 0xFF) + kMinMatch;
    const std::size_t distance = (token & 0x7FFF) + 1;
    const std::size_t l = kLengthSymbol[length];
    out.put(codes.literals[kFirstLength + l]);
    out.put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    const std::size_t d = distanceSymbol(distance);
    out.put(codes.distances[d]);
    out.put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
  }
  out.put(codes.literals[kEndOfBlock]);
}

// The symbols whose bits are set, ascending.
template <std::size_t N>
std::size_t listBits(std::span<const std::uint64_t> words, std::array<std::uint16_t, N>& list) {
  std::size_t count = 0;
  for (std::size_t w = 0; w < words.size(); ++w) {
    for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      list[count++] = static_cast<std::uint16_t>(w * 64 + std::countr_zero(bits));
    }
  }
  return count;
}

}  // namespace

DeflateTokens::DeflateTokens(std::vector<std::uint32_t>& store, std::size_t most) : tokens_(store) {
  if (tokens_.size() < most) tokens_.resize(most);
  next_ = tokens_.data();
}

void DeflateTokens::match(std::size_t length, std::size_t distance) {
  *next_++ = kMatchBit | static_cast<std::uint32_t>(length - kMinMatch) << 15 |
             static_cast<std::uint32_t>(distance - 1);
  const std::size_t l = kLengthSymbol[length];
  const std::size_t d = distanceSymbol(distance);
  ++literals_[kFirstLength + l];
  ++distances_[d];
  usedLiterals_[(kFirstLength + l) >> 6] |= std::uint64_t{1} << ((kFirstLength + l) & 63);
  usedDistances_ |= 1u << d;
  extraBits_ += kLengthExtra[l] + kDistanceExtra[d];
}

void DeflateTokens::end() {
  ++literals_[kEndOfBlock];
  usedLiterals_[kEndOfBlock >> 6] |= std::uint64_t{1} << (kEndOfBlock & 63);
  literalCount_ = listBits(std::span<const std::uint64_t>(usedLiterals_), literalList_);
  const std::uint64_t distances = usedDistances_;
  distanceCount_ = listBits(std::span(&distances, 1), distanceList_);
}

std::size_t dynamicBlockBits(const DeflateTokens& tokens) {
  const DynamicHeader dynamic(tokens);
  return dynamic.bits + codedBits(tokens, dynamic.literalLengths, dynamic.distanceLengths);
}

namespace {

// The fewest bits that r zeros of a dynamic block's code lengths can be sent in, were every
// run-length symbol's code one bit: a zero (one bit, one zero), a 16 after a zero (three bits,
// three to six more), a 17 (four bits, 3 to 10 zeros) or an 18 (eight bits, 11 to 138 zeros).
constexpr std::array<std::uint8_t, kLiteralSymbols + 1> kZeroRunBits = [] {
  std::array<std::uint8_t, kLiteralSymbols + 1> fewest{};
  for (std::size_t r = 1; r < fewest.size(); ++r) {
    std::size_t best = fewest[r - 1] + 1u;
    for (std::size_t k = 3; k <= 6 && k < r; ++k)
      best = std::min<std::size_t>(best, fewest[r - k] + 3u);
    for (std::size_t k = 3; k <= 10 && k <= r; ++k)
      best = std::min<std::size_t>(best, fewest[r - k] + 4u);
    for (std::size_t k = 11; k <= 138 && k <= r; ++k)
      best = std::min<std::size_t>(best, fewest[r - k] + 8u);
    fewest[r] = static_cast<std::uint8_t>(best);
  }
  return fewest;
}();

}  // namespace

std::size_t dynamicBlockBitsAtLeast(const DeflateTokens& t) {
  const std::span<const std::uint16_t> used = t.usedLiterals();
  // The block's three bits and the three counts of its header.
  std::size_t bits = 3 + 5 + 5 + 4;
  if (used.size() < 2) return bits;  // (a symbol nobody uses is given a code then)
  // A complete code of n symbols has one of floor(log2 n) bits or fewer (were they all longer,
  // they would fill less than the whole code space): that length's own code is sent, and the
  // code lengths' lengths up to its place in their order, three bits each.
  static constexpr std::array<std::size_t, 9> kPlaceInOrder = {0, 17, 15, 13, 11, 9, 7, 5, 4};
  const auto shortest = std::min<std::size_t>(std::bit_width(used.size()) - 1, 8);
  bits += 3 * (kPlaceInOrder[shortest] + 1);
  // The literal and length codes' lengths, run-length coded, with every run-length symbol one
  // bit at least: a used symbol's length after a zero is a symbol of its own; one after another
  // used symbol's may be in a 16 (three to six more of the length before, in three bits or more),
  // half a bit at least; and the zeros before a used symbol take what kZeroRunBits says.
  std::size_t halfBits = 0;
  std::size_t next = 0;
  for (const std::uint16_t s : used) {
    halfBits += s == next && s > 0 ? 1 : 2;
    bits += kZeroRunBits[s - next];
    next = std::size_t{s} + 1;
  }
  bits += halfBits / 2;
  // The data: as at most 2^l codes have l bits or fewer, the j-th most frequent symbol's code
  // has ceil(log2 j) bits at least, and one at least, as there are two codes or more.
  // Frequencies above kMost count as kMost, which only lowers the bound; each distance's code
  // has a bit at least; the extra bits are any code's.
  constexpr std::size_t kMost = 63;
  std::array<std::uint16_t, kMost + 1> symbolsOf{};  // how many symbols occur so often
  for (const std::uint16_t s : used) {
    ++symbolsOf[std::min<std::size_t>(t.literalFrequencies()[s], kMost)];
  }
  // The sum of max(1, ceil(log2 j)) over the ranks j from 1 to r.
  const auto rankBits = [](std::size_t r) {
    std::size_t sum = r;
    for (std::size_t width = 2; (std::size_t{1} << (width - 1)) < r; ++width) {
      sum += r - (std::size_t{1} << (width - 1));  // the ranks above 2^(width-1) take one more
    }
    return sum;
  };
  std::size_t ranked = 0;
  for (std::size_t f = kMost; f > 0; --f) {
    if (symbolsOf[f] == 0) continue;
    bits += f * (rankBits(ranked + symbolsOf[f]) - rankBits(ranked));
    ranked += symbolsOf[f];
  }
  for (const std::uint16_t d : t.usedDistances()) bits += t.distanceFrequencies()[d];
  return bits + t.extraBits();
}

bool writeCompressedBlock(const DeflateTokens& tokens, std::size_t storedBytes,
                          std::vector<std::uint8_t>& out) {
  const std::size_t fixedBytes = (3 + fixedCodedBits(tokens) + 7) / 8;
  // Made only where it may be the smaller: not where even its lower bound is no smaller. The
  // bound is for short streams, whose header is most of a dynamic block; in a longer one the
  // header counts for little, the bound seldom settles it, and would be work wasted.
  constexpr std::size_t kMostTokensBounded = 64;
  std::optional<DynamicHeader> dynamic;
  std::size_t dynamicBytes =
      tokens.tokens().size() <= kMostTokensBounded ? (dynamicBlockBitsAtLeast(tokens) + 7) / 8 : 0;
  if (dynamicBytes < fixedBytes) {
    dynamic.emplace(tokens);
    dynamicBytes =
        (dynamic->bits + codedBits(tokens, dynamic->literalLengths, dynamic->distanceLengths) + 7) /
        8;
  }
  if (std::min(dynamicBytes, fixedBytes) >= storedBytes) return false;
  if (dynamicBytes < fixedBytes) {
    Codes codes;
    canonicalCodes(dynamic->literalLengths, std::span(codes.literals).first(kLiteralSymbols));
    canonicalCodes(dynamic->distanceLengths, codes.distances);
    BitWriter bits(out, dynamicBytes);
    dynamic->write(bits);
    writeTokens(tokens, codes, bits);
    bits.finish();
  } else {
    static const Codes kFixed = [] {
      Codes codes;
      canonicalCodes(kFixedLiteralLengths, codes.literals);
      std::array<std::uint8_t, kDistanceSymbols> distanceLengths;
      distanceLengths.fill(kFixedDistanceLength);
      canonicalCodes(distanceLengths, codes.distances);
      return codes;
    }();
    BitWriter bits(out, fixedBytes);
    bits.put(0b011, 3);  // the last block, fixed codes
    writeTokens(tokens, kFixed, bits);
    bits.finish();
  }
  return true;
}

std::size_t storedBlocksBytes(std::size_t size) {
  // Each block: its three bits and the rest of their byte, its length and the length's
  // complement; an empty stream is one empty block.
  return size + 5 * std::max<std::size_t>(1, (size + kMaxStoredBlock - 1) / kMaxStoredBlock);
}

void writeStoredBlocks(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  out.reserve(out.size() + storedBlocksBytes(bytes.size()));
  std::size_t at = 0;
  do {
    const std::size_t piece = std::min(kMaxStoredBlock, bytes.size() - at);
    const auto length = static_cast<std::uint16_t>(piece);
    const std::uint8_t header[5] = {
        static_cast<std::uint8_t>(at + piece == bytes.size() ? 1 : 0),  // last or not, stored
        static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)};
    out.insert(out.end(), header, header + 5);
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + piece));
    at += piece;
  } while (at < bytes.size());
}

}  // namespace halvorin::picturebox
