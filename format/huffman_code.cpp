#include "format/huffman_code.h"

#include <algorithm>
#include <array>
#include <vector>

namespace halvorin::picturebox {
namespace {

// Deflate's alphabets have at most 288 symbols.
constexpr std::size_t kMostSymbols = 288;

// The depth of every leaf of the Huffman tree of `weights` (ascending), by the two-queue
// method: the leaves in order, the inner nodes in the order they are made, which is ascending
// too, so the two lightest are always at the front of one queue or the other.
void huffmanDepths(std::span<const std::uint64_t> weights, std::span<int> depths) {
  const std::size_t n = weights.size();
  // Only the first n entries are used, each written before it is read.
  std::array<std::uint64_t, kMostSymbols> inner;
  std::array<std::uint16_t, kMostSymbols> innerParent;
  std::array<std::uint16_t, kMostSymbols> leafParent;
  std::size_t leaf = 0;
  std::size_t next = 0;  // the lightest inner node not yet joined
  for (std::size_t made = 0; made + 1 < n; ++made) {
    std::uint64_t sum = 0;
    for (int pick = 0; pick < 2; ++pick) {
      if (leaf < n && (next == made || weights[leaf] <= inner[next])) {
        sum += weights[leaf];
        leafParent[leaf++] = static_cast<std::uint16_t>(made);
      } else {
        sum += inner[next];
        innerParent[next++] = static_cast<std::uint16_t>(made);
      }
    }
    inner[made] = sum;
  }
  // The root is the last inner node made; every node is made after its children.
  std::array<int, kMostSymbols> innerDepth;
  const std::size_t root = n - 2;
  innerDepth[root] = 0;
  for (std::size_t i = root; i-- > 0;) innerDepth[i] = innerDepth[innerParent[i]] + 1;
  for (std::size_t i = 0; i < n; ++i) depths[i] = innerDepth[leafParent[i]] + 1;
}

// The symbols of `keys` (frequency above, symbol below) in ascending order of key: counted
// into one bucket per frequency when the frequencies are small, as those of a label's stream
// are, else sorted.
void sortKeys(std::span<std::uint64_t> keys) {
  constexpr std::size_t kMostBuckets = 1024;
  std::uint64_t heaviest = 0;
  for (const std::uint64_t key : keys) heaviest = std::max(heaviest, key >> 16);
  if (heaviest >= kMostBuckets) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  // The keys come in ascending order of symbol, which the buckets keep.
  std::array<std::uint16_t, kMostBuckets + 1> starts;
  std::fill_n(starts.begin(), heaviest + 2, std::uint16_t{0});
  for (const std::uint64_t key : keys) ++starts[(key >> 16) + 1];
  for (std::size_t f = 1; f <= heaviest + 1; ++f) starts[f] += starts[f - 1];
  std::array<std::uint64_t, kMostSymbols> sorted;
  for (const std::uint64_t key : keys) sorted[starts[key >> 16]++] = key;
  std::copy_n(sorted.begin(), keys.size(), keys.begin());
}

}  // namespace

void buildCodeLengths(std::span<const std::uint32_t> frequencies,
                      std::span<const std::uint16_t> used, int maxLength,
                      std::span<std::uint8_t> lengths) {
  std::fill(lengths.begin(), lengths.end(), std::uint8_t{0});
  // The symbols that occur, lightest first (frequency above, symbol below, in one key).
  std::array<std::uint64_t, kMostSymbols> keys;
  std::size_t n = 0;
  for (std::size_t s = 0; used.size() + n < 2 && s < frequencies.size(); ++s) {
    if (frequencies[s] == 0) keys[n++] = s;  // a code nobody uses, to complete the tree
  }
  for (const std::uint16_t s : used) keys[n++] = std::uint64_t{frequencies[s]} << 16 | s;
  if (n > used.size())
    std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
  else
    sortKeys(std::span(keys.data(), n));
  std::array<std::uint64_t, kMostSymbols> weights;
  for (std::size_t i = 0; i < n; ++i) weights[i] = std::max<std::uint64_t>(keys[i] >> 16, 1);
  std::array<int, kMostSymbols> depths;
  huffmanDepths(std::span(weights.data(), n), std::span(depths.data(), n));

  // How many codes of each length; those too long are cut to the limit, which overfills the
  // code space, and then codes are lengthened, the deepest that can be first, until it fits.
  const auto most = static_cast<std::size_t>(maxLength);
  std::array<std::uint32_t, kMaxCodeLength + 1> count{};
  for (std::size_t i = 0; i < n; ++i) {
    ++count[std::min(static_cast<std::size_t>(depths[i]), most)];
  }
  std::uint64_t space = 0;  // in units of the longest code's share
  for (std::size_t l = 1; l <= most; ++l) space += std::uint64_t{count[l]} << (most - l);
  while (space > (std::uint64_t{1} << most)) {
    // One code of the longest length goes; one shorter code becomes two a bit longer: the
    // space shrinks by one unit.
    --count[most];
    for (std::size_t l = most - 1; l > 0; --l) {
      if (count[l] > 0) {
        --count[l];
        count[l + 1] += 2;
        break;
      }
    }
    --space;
  }
  // The lightest symbols take the longest codes.
  std::size_t i = 0;
  for (std::size_t l = most; l > 0; --l) {
    for (std::uint32_t k = 0; k < count[l]; ++k) {
      lengths[static_cast<std::size_t>(keys[i++] & 0xFFFF)] = static_cast<std::uint8_t>(l);
    }
  }
}

void canonicalCodes(std::span<const std::uint8_t> lengths, std::span<HuffmanCode> codes) {
  // Bytes with their bits in reverse order, to turn codes around.
  static constexpr std::array<std::uint8_t, 256> kReversedByte = [] {
    std::array<std::uint8_t, 256> reversed{};
    for (std::size_t b = 0; b < 256; ++b) {
      std::size_t r = 0;
      for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
      reversed[b] = static_cast<std::uint8_t>(r);
    }
    return reversed;
  }();
  std::array<std::uint32_t, kMaxCodeLength + 1> count{};
  for (const std::uint8_t l : lengths) ++count[l];
  count[0] = 0;
  std::array<std::uint32_t, kMaxCodeLength + 1> next{};
  std::uint32_t code = 0;
  for (std::size_t l = 1; l <= kMaxCodeLength; ++l) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    const int l = lengths[s];
    if (l == 0) {
      codes[s] = {};
      continue;
    }
    const std::uint32_t value = next[static_cast<std::size_t>(l)]++;
    const std::uint32_t reversed =
        (std::uint32_t{kReversedByte[value & 0xFF]} << 8 | kReversedByte[value >> 8]) >> (16 - l);
    codes[s] = {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(l)};
  }
}

}  // namespace halvorin::picturebox
