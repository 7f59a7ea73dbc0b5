// Conversions between the library's text type (counted UTF-16) and UTF-8, for hosts and messages.
#pragma once

#include <string>
#include <string_view>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// UTF-8 to UTF-16. Malformed sequences become U+FFFD, so any byte string converts.
std::u16string fromUtf8(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// Compares two texts with the ASCII letters taken without regard to case.
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
