// The host's colour numbers (0x00BBGGRR, red in the low byte) against our pixels (0xRRGGBB).
#pragma once

#include <cstdint>

namespace halvorin::picturebox {

inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int32_t kBlack = 0x000000;

// True for a colour number the box accepts: a plain 24-bit colour.
constexpr bool isColourNumber(std::int32_t colour) noexcept {
  return colour >= 0 && colour <= 0xFFFFFF;
}

// Swaps the red and blue bytes; the same swap turns a pixel back into a colour number.
constexpr std::uint32_t pixelFromColour(std::int32_t colour) noexcept {
  // The three low bytes in reverse order: a byte swap and a shift.
  return __builtin_bswap32(static_cast<std::uint32_t>(colour)) >> 8;
}

}  // namespace halvorin::picturebox
