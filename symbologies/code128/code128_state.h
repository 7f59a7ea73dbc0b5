// The working data of the Code 128 module. It exists once per thread, starts zeroed, and is
// kept after a call: the surface reference stays until the next call on the thread replaces it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/runtime/variant.h"

namespace halvorin::code128 {

struct Code128State {
  std::u16string_view CharSetB;
  std::span<const std::u16string_view> SymbolPatterns;
  double BarHeight = 0.0;
  std::u16string CaptionText;
  bool ShowCaption = false;
  std::int16_t CurrentSet = 0;
  runtime::ObjectRef Surface;
  // A character outside code set B is held as -1 until its pattern lookup fails.
  std::vector<std::int16_t> SymbolValues;
};

// This thread's module state.
Code128State& moduleState();

}  // namespace halvorin::code128
