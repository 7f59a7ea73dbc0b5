// How a refusal names a character of an encoder's data, for every encoder beyond the
// component's five: the data is UTF-8, and a character is named by its position counted in
// characters (1 for the first), not in bytes, and by itself and its code point, so that a person
// finds it in what they typed even when it is not ASCII. A control character is named by its
// code point alone: written out, it could act on the terminal that shows the message.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace halvorin::symbologies {

namespace detail {

inline bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The character that starts at byte `index`: its code point and how many bytes it takes, or a
// length of 0 when the bytes there are not UTF-8 (a stray or missing continuation byte, an
// overlong form, a surrogate, past U+10FFFF).
struct Sequence {
  std::uint32_t code = 0;
  std::size_t length = 0;
};

inline Sequence sequenceAt(std::string_view text, std::size_t index) {
  const auto lead = static_cast<unsigned char>(text[index]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || index + length > text.size()) return {};
  std::uint32_t code = length == 1   ? lead
                       : length == 2 ? lead & 0x1Fu
                       : length == 3 ? lead & 0x0Fu
                                     : lead & 0x07u;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(text[index + i])) return {};
    code = (code << 6) | (static_cast<unsigned char>(text[index + i]) & 0x3Fu);
  }
  const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                        (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// A byte that is not UTF-8 counts as one character.
inline std::size_t charactersBytes(std::string_view text, std::size_t index) {
  return std::max<std::size_t>(sequenceAt(text, index).length, 1);
}

}  // namespace detail

// `text` between quotation marks.
inline std::string quoted(std::string_view text, char mark = '"') {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back(mark);
  out.append(text);
  out.push_back(mark);
  return out;
}

// The 1-based character position of the byte at `index` of `text`.
inline std::size_t characterPosition(std::string_view text, std::size_t index) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < index && i < text.size(); i += detail::charactersBytes(text, i)) {
    ++position;
  }
  return position;
}

// How many characters the UTF-8 `text` holds (a byte that is not UTF-8 counts as one).
inline std::size_t characterCount(std::string_view text) {
  return characterPosition(text, text.size()) - 1;
}

// "'A' (U+0041)" for the character that starts at byte `index`; "byte 0xFF" where the bytes
// there are not UTF-8, "control character U+0009" for one that would not show (C0, DEL, C1).
inline std::string describeCharacter(std::string_view text, std::size_t index) {
  const detail::Sequence sequence = detail::sequenceAt(text, index);
  const std::uint32_t code = sequence.code;
  char buffer[32];
  if (sequence.length == 0) {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned char>(text[index]));
    return buffer;
  }
  if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
    std::snprintf(buffer, sizeof buffer, "control character U+%04X", static_cast<unsigned>(code));
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "' (U+%04X)", static_cast<unsigned>(code));
  std::string description(1, '\'');
  description.append(text.substr(index, sequence.length));
  description.append(buffer);
  return description;
}

}  // namespace halvorin::symbologies
