// The texts the PDF417 figures are measured on, shared by the encoder and the drawing programs
// so that their figures compare.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/codepage.h"

namespace halvorin::bench {

// 100 characters of an invoice line: letters of both cases, digits, punctuation and a byte.
inline std::u16string mixedText() {
  std::u16string text;
  const std::u16string piece =
      u"Invoice 2024-0417, Total: 1234567.89 EUR; ship to M\u00FCller & Co. ";
  while (text.size() < 100) text += piece;
  text.resize(100);
  return text;
}

// 1,000 characters whose codes run through every byte value.
inline std::u16string thousandBytes() {
  std::u16string text;
  for (int i = 0; i < 1000; ++i) {
    text.push_back(runtime::fromAnsiCode(static_cast<std::uint8_t>((i * 131 + 7) % 256)));
  }
  return text;
}

}  // namespace halvorin::bench
