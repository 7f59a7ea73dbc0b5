#include "format/band_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "format/deflate_block.h"

namespace halvorin::picturebox {
namespace {

// The nearest distances a row's bytes are looked for at, besides one row back: runs of one byte
// (1) and short patterns (a guard bar and the white beside it, 4 bytes apart at one pixel a
// module, say).
constexpr std::size_t kNearest = 8;
// Rows where such patterns occur have them often; in rows of another kind (a symbol of one-pixel
// modules, whose bytes are all but random) the search would only cost time. So the search has
// a credit, which each search that finds nothing spends and each that finds a match refills.
constexpr std::size_t kNearFirstCredit = 64;
constexpr std::size_t kNearReward = 16;
constexpr std::size_t kNearMostCredit = 1024;

// What one thread keeps from one stream to the next: the room the tokens took, and a copy of
// the rows when they do not lie one after the other; each up to kKept entries.
constexpr std::size_t kKept = std::size_t{1} << 18;
struct Scratch {
  std::vector<std::uint32_t> tokens;
  std::vector<std::uint8_t> rows;
};

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// How many bytes from the first are the same at `a` and `b`, up to `most`: eight at a time
// where there are eight.
std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n + 8 <= most; n += 8) {
      const std::uint64_t differ = load64(a + n) ^ load64(b + n);
      if (differ != 0) return n + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
    }
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// The high bit of every byte of `x` that is 0.
std::uint64_t zeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The longest match of 3 bytes or more at `p` (with `most` bytes from there) 1 to kNearest bytes
// back, of which `behind` lie before `p`; 0 for none.
std::size_t nearestMatch(const std::uint8_t* p, std::size_t most, std::size_t behind,
                         std::size_t& distance) {
  if (most < kMinMatch) return 0;
  std::size_t best = 0;
  if (std::endian::native == std::endian::little && behind >= kNearest) {
    // Byte k of the eight before p is d = 8 - k back: where all three bytes from p are as
    // they were d back, a match begins.
    constexpr std::uint64_t kEvery = 0x0101010101010101u;
    std::uint64_t starts = zeroBytes(load64(p - 8) ^ (kEvery * p[0]));
    if (starts == 0) return 0;  // as it mostly is: the byte is none of the eight before
    starts &=
        zeroBytes(load64(p - 7) ^ (kEvery * p[1])) & zeroBytes(load64(p - 6) ^ (kEvery * p[2]));
    for (; starts != 0; starts &= starts - 1) {
      const std::size_t d = kNearest - static_cast<std::size_t>(std::countr_zero(starts)) / 8;
      const std::size_t length = commonLength(p, p - d, most);
      if (length > best) {
        best = length;
        distance = d;
      }
    }
    return best;
  }
  for (std::size_t d = 1; d <= std::min(kNearest, behind); ++d) {
    const std::size_t length = commonLength(p, p - d, most);
    if (length > best) {
      best = length;
      distance = d;
    }
  }
  return best >= kMinMatch ? best : 0;
}

// Repeats at the same distance one after the other are one repeat: the end of a band's row that
// is as the row above, the band's other rows, the start of the next band's row, and so on. They
// go to the tokens as matches of at most 258 bytes and none of less than 3; a repeat of less than
// 3 bytes in all goes as literals.
class Repeats {
 public:
  explicit Repeats(DeflateTokens& tokens) : tokens_(tokens) {}

  void literal(std::uint8_t byte) {
    if (length_ > 0) flush();
    tokens_.literal(byte);
  }
  // `length` bytes that repeat what lies `distance` back: `bytes`, or the first `period` of
  // them over and over.
  void repeat(std::size_t length, std::size_t distance, const std::uint8_t* bytes,
              std::size_t period = kMinMatch) {
    if (distance != distance_) {
      flush();
      distance_ = distance;
    }
    for (std::size_t i = 0; i < length && length_ + i < kMinMatch; ++i) {
      first_[length_ + i] = bytes[i % period];
    }
    length_ += length;
  }
  // The distance of the repeat under way, 0 for none.
  std::size_t distance() const { return length_ > 0 ? distance_ : 0; }
  void end() {
    flush();
    tokens_.end();
  }

 private:
  void flush() {
    const std::size_t length = length_;
    length_ = 0;
    if (length < kMinMatch) {
      for (std::size_t i = 0; i < length; ++i) tokens_.literal(first_[i]);
      return;
    }
    for (std::size_t done = 0; done < length;) {
      std::size_t piece = std::min(kMaxMatch, length - done);
      // Leave no rest of 1 or 2 bytes after the last piece.
      const std::size_t rest = length - done - piece;
      if (rest > 0 && rest < kMinMatch) piece -= kMinMatch - rest;
      tokens_.match(piece, distance_);
      done += piece;
    }
  }

  DeflateTokens& tokens_;
  std::size_t length_ = 0;
  std::size_t distance_ = 0;
  std::array<std::uint8_t, kMinMatch> first_{};  // the first bytes of the repeat
};

// The parse of the stream: each band's first row against the row above it (the bytes it shares
// with it as matches one row back) and against the bytes just before (matches 1 to kNearest
// bytes back); what is left goes as literals. The band's other rows are matches one row back. A
// match one row back that reaches the end of the row, or that goes on from the one before, is taken
// however short, as it makes one long match with what follows or precedes it.
void parse(std::span<const RowBand> bands, const std::uint8_t* rows, Repeats& repeats) {
  const std::size_t size = bands.front().row.size();
  std::size_t nearCredit = kNearFirstCredit;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const std::uint8_t* row = rows + i * size;
    const std::uint8_t* above = i > 0 ? row - size : nullptr;
    // How far back the stream reaches from the row's first byte, in `rows` (whose rows before
    // are the stream's bytes before, as the last row of a band is the one before the next).
    const std::size_t behind = i > 0 ? size : 0;
    for (std::size_t at = 0; at < size;) {
      const std::size_t most = size - at;
      const std::size_t up =
          above && above[at] == row[at] ? commonLength(row + at, above + at, most) : 0;
      if (up >= kMinMatch || (up > 0 && (up == most || repeats.distance() == size))) {
        repeats.repeat(up, size, row + at);
        at += up;
        continue;
      }
      std::size_t distance = 0;
      std::size_t best = 0;
      if (behind + at > 0 && row[at] == *(row + at - 1)) {  // (which may lie in the row above)
        best = commonLength(row + at, row + at - 1, most);
        distance = 1;
        if (best < kMinMatch) best = 0;
      }
      if (best == 0 && nearCredit > 0) {
        best = nearestMatch(row + at, most, behind + at, distance);
        nearCredit =
            best > 0 ? std::min(nearCredit + kNearReward, kNearMostCredit) : nearCredit - 1;
      }
      if (best > 0) {
        repeats.repeat(best, distance, row + at);
        at += best;
      } else {
        repeats.literal(row[at]);
        ++at;
      }
    }
    const std::size_t repeated = (bands[i].count - 1) * size;
    if (repeated > 0) repeats.repeat(repeated, size, row, size);
  }
  repeats.end();
}

// The rows one after the other: where they lie if they do, else copied there.
const std::uint8_t* rowsInOrder(std::span<const RowBand> bands, std::vector<std::uint8_t>& copy) {
  const std::size_t size = bands.front().row.size();
  bool inOrder = true;
  for (std::size_t i = 1; i < bands.size() && inOrder; ++i) {
    inOrder = bands[i].row.data() == bands[i - 1].row.data() + size;
  }
  if (inOrder) return bands.front().row.data();
  copy.clear();
  for (const RowBand& band : bands) copy.insert(copy.end(), band.row.begin(), band.row.end());
  return copy.data();
}

}  // namespace

void deflateBands(std::span<const RowBand> bands, std::vector<std::uint8_t>& out) {
  thread_local Scratch scratch;
  std::size_t size = 0;
  std::size_t most = 1;  // tokens: at most one a byte of a first row, one for 255 of the rest
  for (const RowBand& band : bands) {
    size += band.row.size() * band.count;
    most += band.row.size() + (band.count - 1) * band.row.size() / 255 + 2;
  }
  // A thread keeps the room of a label's stream, not that of the largest picture it wrote.
  struct Trim {
    Scratch& scratch;
    ~Trim() {
      if (scratch.tokens.size() > kKept) std::vector<std::uint32_t>().swap(scratch.tokens);
      if (scratch.rows.size() > kKept) std::vector<std::uint8_t>().swap(scratch.rows);
    }
  } trim{scratch};
  DeflateTokens tokens(scratch.tokens, most);
  Repeats repeats(tokens);
  const std::uint8_t* rows = rowsInOrder(bands, scratch.rows);
  parse(bands, rows, repeats);
  if (writeCompressedBlock(tokens, storedBlocksBytes(size), out)) return;

  std::vector<std::uint8_t> all;
  all.reserve(size);
  for (const RowBand& band : bands) {
    for (std::size_t r = 0; r < band.count; ++r) {
      all.insert(all.end(), band.row.begin(), band.row.end());
    }
  }
  writeStoredBlocks(all, out);
}

}  // namespace halvorin::picturebox
