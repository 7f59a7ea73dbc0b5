// The ANSI code page: code page 1252. Characters it cannot represent become "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvorin::runtime {

// The code of one UTF-16 code unit in the code page, 0 to 255; "?" (63) where it has none.
std::uint8_t ansiCode(char16_t unit) noexcept;

// The character that a code of the code page stands for (codes with no character map to
// themselves, as the platform's conversion does).
char16_t fromAnsiCode(std::uint8_t code) noexcept;

// Converts a whole text, one code unit to one byte.
std::string toAnsi(std::u16string_view text);

}  // namespace halvorin::runtime
