// How a refusal names a character of the data: by its position counted in characters (1 for the
// first), not in bytes, and by itself and its code point, so that a person finds it in what they
// typed even when it is not ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace halvorin::symbologies::gs1 {

// `text` between quotation marks.
inline std::string quoted(std::string_view text, char mark = '"') {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back(mark);
  out.append(text);
  out.push_back(mark);
  return out;
}

// The 1-based character position of the byte at `index` of the UTF-8 `text`.
inline std::size_t characterPosition(std::string_view text, std::size_t index) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < index && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
  }
  return position;
}

// "'#' (U+0023)" for the character that starts at byte `index`; "byte 0xFF" where the bytes there
// are not UTF-8.
inline std::string describeCharacter(std::string_view text, std::size_t index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  std::uint32_t code = length == 1   ? lead
                       : length == 2 ? lead & 0x1Fu
                       : length == 3 ? lead & 0x0Fu
                                     : lead & 0x07u;
  for (std::size_t i = 1; length != 0 && i < length; ++i) {
    if (index + i >= text.size() || (byte(index + i) & 0xC0) != 0x80) {
      length = 0;
    } else {
      code = (code << 6) | (byte(index + i) & 0x3Fu);
    }
  }
  const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                        (length == 4 && (code < 0x10000 || code > 0x10FFFF));
  char buffer[32];
  if (length == 0 || overlong || (code >= 0xD800 && code <= 0xDFFF)) {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", lead);
    return buffer;
  }
  if (code < 0x20 || code == 0x7F) {
    std::snprintf(buffer, sizeof buffer, "control character U+%04X", static_cast<unsigned>(code));
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, " (U+%04X)", static_cast<unsigned>(code));
  return quoted(text.substr(index, length), '\'') + buffer;
}

}  // namespace halvorin::symbologies::gs1
