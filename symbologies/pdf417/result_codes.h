// The encoder's result codes (its zErrCode output).
#pragma once

#include <cstdint>

namespace halvorin::pdf417 {

inline constexpr std::int16_t kSuccess = 0;
inline constexpr std::int16_t kEmptyText = 1;         // nothing to encode; empty result
inline constexpr std::int16_t kTooManyCodewords = 2;  // more than 928 codewords; empty result
inline constexpr std::int16_t kTooManyRows = 3;       // more than 90 rows; empty result
inline constexpr std::int16_t kLevelLowered = 10;     // fits with less error correction than asked

}  // namespace halvorin::pdf417
