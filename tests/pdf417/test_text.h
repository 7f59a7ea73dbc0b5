// Texts for the PDF417 tests, written as the code-page bytes the encoder will see.
#pragma once

#include <string>
#include <string_view>

#include "halvorin/runtime/codepage.h"

namespace halvorin::pdf417::test {

// The text whose characters have exactly these code-page codes.
inline std::u16string ansiText(std::string_view codes) {
  std::u16string text;
  for (char c : codes) text.push_back(runtime::fromAnsiCode(static_cast<std::uint8_t>(c)));
  return text;
}

inline std::u16string repeated(char16_t c, std::size_t count) { return std::u16string(count, c); }

}  // namespace halvorin::pdf417::test
