#include "runtime/codepage.h"

#include <array>

namespace halvorin::runtime {
namespace {

// Characters of codes 0x80 to 0x9F. The five codes the code page leaves undefined stand for the
// control characters of the same number, both ways, as the platform's conversion treats them.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::uint8_t kUnrepresentable = '?';

}  // namespace

std::uint8_t ansiCode(char16_t unit) noexcept {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<std::uint8_t>(unit);
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] == unit) return static_cast<std::uint8_t>(0x80 + i);
  }
  return kUnrepresentable;
}

char16_t fromAnsiCode(std::uint8_t code) noexcept {
  if (code >= 0x80 && code < 0xA0) return kHighControlRange[code - 0x80];
  return code;
}

std::string toAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t u : text) out.push_back(static_cast<char>(ansiCode(u)));
  return out;
}

}  // namespace halvorin::runtime
