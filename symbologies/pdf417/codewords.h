// The codeword sequence the encoder builds and the mode codewords that switch compaction.
#pragma once

#include <cstdint>
#include <vector>

namespace halvorin::pdf417 {

// One codeword, 0 to 928.
using Codeword = std::uint16_t;

// Codewords in symbol order.
using Codewords = std::vector<Codeword>;

// A run's mode is named by the codeword that latches to it.
inline constexpr Codeword kTextLatch = 900;
inline constexpr Codeword kByteLatch = 901;
inline constexpr Codeword kNumericLatch = 902;
// Shifts one byte while text compaction stays in force.
inline constexpr Codeword kByteShift = 913;
// Latches to byte compaction when the byte count is a multiple of six.
inline constexpr Codeword kByteLatchSix = 924;

// The field of the error-correction arithmetic, and one past the largest codeword.
inline constexpr int kModulus = 929;

}  // namespace halvorin::pdf417
