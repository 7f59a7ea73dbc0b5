// The working data of the EAN13and8 module. It exists once per thread, starts zeroed, and is
// kept after a call: the surface reference stays until the next call on the thread replaces it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "halvorin/runtime/variant.h"

namespace halvorin::ean {

struct EANState {
  // The digit tables, indexed by a digit's value (see BuildEANTables).
  std::span<const std::u16string_view> LPatterns;
  std::span<const std::u16string_view> GPatterns;
  std::span<const std::u16string_view> RPatterns;
  std::span<const std::u16string_view> ParityPatterns;
  std::int32_t BarHeight = 0;  // pixels
  std::u16string DigitText;
  runtime::ObjectRef Surface;
  bool ShowCaption = false;
  std::u16string KindText;
  std::int32_t PosX = 0;  // x of the last module drawn, in pixels
  std::int16_t CheckSum = 0;
  std::int16_t LeftGuardX = 0;  // the surface's CurrentX after the start guard
  std::int16_t RightEndX = 0;   // the surface's CurrentX after the check digit's pattern
  std::int16_t CheckDigit = 0;
};

// This thread's module state.
EANState& moduleState();

}  // namespace halvorin::ean
