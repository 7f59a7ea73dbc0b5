// Texts for the PDF417 tests, written as the code-page bytes the encoder will see.
#pragma once

#include <string>
#include <string_view>

#include "runtime/codepage.h"

namespace halvorin::pdf417::test {

// The text whose characters have exactly these code-page codes.
inline std::u16string ansiText(std::string_view codes) {
  std::u16string text;
  for (char c : codes) text.push_back(runtime::fromAnsiCode(static_cast<std::uint8_t>(c)));
  return text;
}

inline std::u16string repeated(char16_t c, std::size_t count) { return std::u16string(count, c); }

// A run of digits that is not one digit repeated.
inline std::string digits(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + (i * 7 + 3) % 10));
  return out;
}

// Bytes above 127, the code page's undefined codes (0x8D, ...) among them.
inline std::string highBytes(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(0x80 + (i * 13) % 128));
  return out;
}

// Bytes as a message can show them: printable ASCII as it is, others as \xHH, cut at 120.
inline std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      out.append("\\x").push_back("0123456789ABCDEF"[c >> 4]);
      out.push_back("0123456789ABCDEF"[c & 15]);
    }
  }
  return out.size() > 120 ? out.substr(0, 120) + "..." : out;
}

}  // namespace halvorin::pdf417::test
