// The shortest Code 128 symbol character sequence for a message: where to start and switch among
// code sets A, B and C, and where a shift does better than a switch.
#pragma once

#include <span>
#include <vector>

namespace halvorin::symbologies::gs1 {

// A message character: an ASCII code (0 to 127) or function character 1.
inline constexpr int kFnc1Character = -1;

// The symbol values from the start character to the last data character (no check character, no
// stop), the fewest there can be. Among sequences of that length it keeps to the code set it is
// in, starts in C, then B, then A, and prefers B to A, so that the choice is repeatable. Every
// character is one of kFnc1Character and 0 to 127 (std::invalid_argument otherwise).
std::vector<int> chooseCodeSets(std::span<const int> message);

}  // namespace halvorin::symbologies::gs1
