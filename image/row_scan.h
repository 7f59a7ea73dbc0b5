// Where a row of pixels stops being one colour, looked for a block of pixels at a time: a block
// that is all the colour (most of a blank row, the white around a symbol) is passed over in one
// comparison the compiler makes for all its pixels at once.
#pragma once

#include <cstdint>

namespace halvorin::picturebox {

inline constexpr int kScanBlock = 16;

// Whether pixels [from, from + kScanBlock) differ from `pixel` anywhere.
inline bool blockDiffers(const std::uint32_t* row, int from, std::uint32_t pixel) noexcept {
  std::uint32_t differs = 0;
  for (int i = 0; i < kScanBlock; ++i) differs |= row[from + i] ^ pixel;
  return differs != 0;
}

// The first of the `width` pixels that is not `pixel`, or `width` when none is.
inline int firstOtherThan(const std::uint32_t* row, int width, std::uint32_t pixel) noexcept {
  int x = 0;
  while (x + kScanBlock <= width && !blockDiffers(row, x, pixel)) x += kScanBlock;
  while (x < width && row[x] == pixel) ++x;
  return x;
}

// The last of the `width` pixels that is not `pixel`, or -1 when none is.
inline int lastOtherThan(const std::uint32_t* row, int width, std::uint32_t pixel) noexcept {
  int end = width;  // the pixels from end on are all `pixel`
  while (end - kScanBlock >= 0 && !blockDiffers(row, end - kScanBlock, pixel)) end -= kScanBlock;
  int x = end - 1;
  while (x >= 0 && row[x] == pixel) --x;
  return x;
}

}  // namespace halvorin::picturebox
