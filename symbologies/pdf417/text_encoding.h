// How a text becomes the bytes of a symbol: the component's code-page bytes, UTF-8 under its ECI,
// or whichever of them a reader shows as the text itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvorin::pdf417 {

enum class Encoding {
  // The component's symbol where a reader shows the text the same without an ECI (ASCII, and
  // Latin-1 outside 0x80 to 0x9F); the code page's bytes under its ECI where the text needs its
  // characters of 0x80 to 0x9F (the euro sign, curly quotes, dashes); UTF-8 under its ECI for
  // everything else.
  Auto,
  // The text's UTF-8 bytes under ECI 26.
  Utf8,
  // The component's symbol: the ANSI code page, "?" for a character it lacks, no ECI.
  CodePage,
};

// A character the code page lacks, drawn as "?".
struct ReplacedCharacter {
  std::size_t position = 0;  // counted in characters, 1 for the first
  char32_t character = 0;
  friend bool operator==(const ReplacedCharacter&, const ReplacedCharacter&) = default;
};

struct TextBytes {
  std::string bytes;
  std::optional<std::int32_t> eci;
  std::vector<ReplacedCharacter> replaced;  // CodePage only
};

// The bytes of a text in an encoding. For Auto and Utf8 a lone surrogate, which no UTF-8 can
// hold, is refused with the library's error.
TextBytes encodeText(const std::u16string& text, Encoding encoding);

}  // namespace halvorin::pdf417
