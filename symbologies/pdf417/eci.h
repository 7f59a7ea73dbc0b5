// Extended channel interpretations: the codewords that tell a reader how to show the bytes that
// follow, and the interpretations this library knows how to show itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {

// The numbers of the AIM ECI table that the encoder chooses by itself.
inline constexpr std::int32_t kEciLatin1 = 3;         // ISO/IEC 8859-1, what a reader assumes
inline constexpr std::int32_t kEciCodePage1252 = 23;  // the ANSI code page
inline constexpr std::int32_t kEciUtf8 = 26;

// The largest number an ECI codeword sequence can carry.
inline constexpr std::int32_t kMaxEci = 811799;

// 927 and the number (0 to 899); 926 and two codewords (900 to 810899); 925 and one codeword
// (810900 to 811799). The number must lie in 0 to kMaxEci.
Codewords eciCodewords(std::int32_t eci);

// What a reader shows for these bytes under this ECI (none: the default, ISO/IEC 8859-1), as
// UTF-8; nothing for an interpretation this library does not know. Bytes that are not UTF-8
// under ECI 26 show as U+FFFD, as a reader shows them.
std::optional<std::string> readerText(std::string_view bytes, std::optional<std::int32_t> eci);

}  // namespace halvorin::pdf417
