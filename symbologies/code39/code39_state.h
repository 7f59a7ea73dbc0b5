// The working data of the Code 39 module. It exists once per thread, starts zeroed, and is kept
// after a call: the surface reference stays until the next call on the thread replaces it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/runtime/variant.h"

namespace halvorin::code39 {

struct Code39State {
  std::u16string_view CharSet39;
  std::span<const std::u16string_view> SymbolPatterns;
  std::int32_t BarHeight = 0;
  // The caller's text, without its asterisks once validated: what is encoded and printed.
  std::u16string DataText;
  runtime::ObjectRef Surface;
  bool ShowCaption = false;
  bool WithCheckSum = false;
  std::vector<std::int16_t> SymbolValues;
};

// This thread's module state.
Code39State& moduleState();

}  // namespace halvorin::code39
