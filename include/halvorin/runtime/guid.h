// Globally unique identifiers of libraries, classes and interfaces, and their registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::array<std::uint8_t, 8> data4;

  bool operator==(const Guid&) const = default;
};

inline std::string toString(const Guid& g) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "{";
  const auto hex = [&](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
      out.push_back(kHex[(value >> shift) & 0xF]);
  };
  hex(g.data1, 8);
  out.push_back('-');
  hex(g.data2, 4);
  out.push_back('-');
  hex(g.data3, 4);
  out.push_back('-');
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == 2) out.push_back('-');
    hex(g.data4[i], 2);
  }
  out.push_back('}');
  return out;
}

// Reads the registry form (either case of hexadecimal); nothing for anything else.
inline std::optional<Guid> parseGuid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::string digits;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (c != '-') return std::nullopt;
      continue;
    }
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return std::nullopt;
    digits.push_back(c);
  }
  std::size_t at = 0;
  const auto take = [&](int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
      const char c = digits[at++];
      const int nibble = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value << 4 | static_cast<std::uint64_t>(nibble);
    }
    return value;
  };
  Guid g{};
  g.data1 = static_cast<std::uint32_t>(take(8));
  g.data2 = static_cast<std::uint16_t>(take(4));
  g.data3 = static_cast<std::uint16_t>(take(4));
  for (auto& byte : g.data4) byte = static_cast<std::uint8_t>(take(2));
  return g;
}

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
