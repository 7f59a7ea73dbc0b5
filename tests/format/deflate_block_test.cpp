// The lower bound of a dynamic block's size, which lets the writer take the fixed codes without
// making the dynamic ones: it must never be above the block itself, or a stream could be written
// larger than it would be with the codes made for it.
#include "format/deflate_block.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace halvorin::picturebox {
namespace {

TEST(DeflateBlock, ADynamicBlockIsNeverSmallerThanItsLowerBound) {
  std::mt19937 random(1951);
  const auto between = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(random);
  };
  std::vector<std::uint32_t> store;
  for (int round = 0; round < 3000; ++round) {
    // From a handful of tokens to thousands, over a few byte values or all of them, evenly
    // spaced or not, with one value far more frequent than the rest or none, and few matches or
    // many.
    const std::size_t count = round % 10 == 0 ? between(1000, 5000) : between(0, 120);
    const std::size_t values = between(1, 256);
    const std::size_t base = between(0, 256 - values);
    const bool skewed = between(0, 1) == 0;
    const std::size_t matchesIn16 = between(0, 16);
    const bool spaced = round % 3 == 0;
    const std::size_t stride = between(1, 40);
    const std::size_t spacedValues = std::max<std::size_t>(1, (255 - base) / stride + 1);
    DeflateTokens tokens(store, count + 1);
    for (std::size_t i = 0; i < count; ++i) {
      if (between(1, 16) <= matchesIn16) {
        tokens.match(between(kMinMatch, kMaxMatch),
                     between(0, 3) == 0 ? between(1, kMaxDistance) : between(1, 40));
      } else if (spaced) {  // evenly spaced values, as often each: a header near its least
        tokens.literal(static_cast<std::uint8_t>(base + stride * (i % spacedValues)));
      } else if (skewed && between(0, 3) != 0) {
        tokens.literal(static_cast<std::uint8_t>(base));
      } else {
        tokens.literal(static_cast<std::uint8_t>(base + between(0, values - 1)));
      }
    }
    tokens.end();
    const std::size_t bound = dynamicBlockBitsAtLeast(tokens);
    const std::size_t exact = dynamicBlockBits(tokens);
    ASSERT_LE(bound, exact) << "round " << round << ": " << count << " tokens over " << values
                            << " values";
  }
}

}  // namespace
}  // namespace halvorin::picturebox
