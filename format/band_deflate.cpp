#include "format/band_deflate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace halvorin::picturebox {
namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;

// Bits go out least significant first, as deflate packs them, eight bytes at a time into room
// made beforehand.
class BitWriter {
 public:
  // At most `most` bytes will be written.
  BitWriter(std::vector<std::uint8_t>& out, std::size_t most) : out_(out), start_(out.size()) {
    out_.resize(start_ + most + 8);  // 8 to spare: whole words are stored
    at_ = start_;
  }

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
  std::size_t start_;
  std::size_t at_ = 0;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

struct Code {
  std::uint16_t bits;  // reversed, ready to put
  std::uint8_t length;
};

constexpr std::uint16_t reversed(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
  return static_cast<std::uint16_t>(r);
}

// The fixed literal/length codes (RFC 1951, 3.2.6).
constexpr std::array<Code, 288> kLiteralCodes = [] {
  std::array<Code, 288> codes{};
  for (std::uint32_t s = 0; s < 288; ++s) {
    if (s < 144) {
      codes[s] = {reversed(0x30 + s, 8), 8};
    } else if (s < 256) {
      codes[s] = {reversed(0x190 + s - 144, 9), 9};
    } else if (s < 280) {
      codes[s] = {reversed(s - 256, 7), 7};
    } else {
      codes[s] = {reversed(0xC0 + s - 280, 8), 8};
    }
  }
  return codes;
}();

// Lengths 3 to 258: symbol, extra bits and their base.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances 1 to 32768.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

template <std::size_t N>
std::size_t codeFor(const std::array<std::uint16_t, N>& base, std::size_t value) {
  const auto after = std::upper_bound(base.begin(), base.end(), value);
  return static_cast<std::size_t>(after - base.begin()) - 1;
}

class Encoder {
 public:
  Encoder(std::vector<std::uint8_t>& out, std::size_t most) : bits_(out, most) {}

  void begin() { bits_.put(0b011, 3); }  // the last block, fixed codes
  void end() {
    literal(256);  // end of block
    bits_.finish();
  }

  void literal(std::size_t symbol) {
    const Code& c = kLiteralCodes[symbol];
    bits_.put(c.bits, c.length);
  }

  // A match of 3 to 258 bytes at 1 to 32768 bytes back.
  void match(std::size_t length, std::size_t distance) {
    const std::size_t l = length == kMaxMatch ? 28 : codeFor(kLengthBase, length);
    literal(257 + l);
    if (kLengthExtra[l] > 0) {
      bits_.put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    }
    const std::size_t d = codeFor(kDistanceBase, distance);
    bits_.put(reversed(static_cast<std::uint32_t>(d), 5), 5);
    if (kDistanceExtra[d] > 0) {
      bits_.put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
    }
  }

  // `length` bytes that repeat what lies `distance` back, in matches of at most 258; a rest
  // too short for a match goes as literals of the bytes it repeats.
  void repeat(std::size_t length, std::size_t distance, std::span<const std::uint8_t> source) {
    std::size_t done = 0;
    while (length - done >= kMinMatch) {
      std::size_t piece = std::min(kMaxMatch, length - done);
      // Leave no rest of 1 or 2 bytes after the last piece.
      const std::size_t rest = length - done - piece;
      if (rest > 0 && rest < kMinMatch) piece -= kMinMatch - rest;
      match(piece, distance);
      done += piece;
    }
    for (; done < length; ++done) literal(source[done % source.size()]);
  }

 private:
  BitWriter bits_;
};

std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
  std::size_t n = 0;
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

void deflateBands(std::span<const RowBand> bands, std::vector<std::uint8_t>& out) {
  // Room for the most the stream can take: a band's first row costs at most 11 bits a byte
  // (a literal is 9 at most, a match 31 for 3 bytes or more), its other rows one match of at
  // most 31 bits for every 256 bytes and two more for the end.
  std::size_t room = 16;
  for (const RowBand& band : bands) {
    const std::size_t repeated = (band.count - 1) * band.row.size();
    room += band.row.size() * 11 / 8 + (repeated / 256 + 2) * 4 + 1;
  }
  Encoder encoder(out, room);
  encoder.begin();
  const std::uint8_t* above = nullptr;  // the row before this one in the stream
  for (const RowBand& band : bands) {
    const std::uint8_t* row = band.row.data();
    const std::size_t size = band.row.size();
    for (std::size_t at = 0; at < size;) {
      const std::size_t most = std::min(kMaxMatch, size - at);
      // The same bytes as the row above, or a run of the byte before.
      const std::size_t up = above ? commonLength(row + at, above + at, most) : 0;
      std::size_t run = 0;
      const std::uint8_t* before = at > 0 ? row + at - 1 : (above ? above + size - 1 : nullptr);
      if (before) {
        while (run < most && row[at + run] == *before) ++run;
      }
      if (std::max(up, run) >= kMinMatch) {
        const bool fromAbove = up >= run;
        const std::size_t length = fromAbove ? up : run;
        encoder.match(length, fromAbove ? size : 1);
        at += length;
      } else {
        encoder.literal(row[at]);
        ++at;
      }
    }
    encoder.repeat((band.count - 1) * size, size, band.row);
    above = row;
  }
  encoder.end();
}

}  // namespace halvorin::picturebox
