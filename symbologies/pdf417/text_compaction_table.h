// Where each character of the text set lives in the four text-compaction sub-modes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace halvorin::pdf417 {

// Sub-mode sets are bit sets of these.
inline constexpr std::int16_t kAlpha = 1;
inline constexpr std::int16_t kLower = 2;
inline constexpr std::int16_t kMixed = 4;
inline constexpr std::int16_t kPunctuation = 8;

// A character of a text run: the sub-modes that hold it and its value there (the same value in
// each of them).
struct TextChar {
  std::int16_t set = 0;
  std::int16_t value = 0;
  friend bool operator==(const TextChar&, const TextChar&) = default;
};

namespace detail {

// The characters of each sub-mode by value; a NUL marks a value that is a latch or a shift.
inline constexpr std::string_view kAlphaChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
inline constexpr std::string_view kLowerChars = "abcdefghijklmnopqrstuvwxyz ";
inline constexpr std::string_view kMixedChars{"0123456789&\r\t,:#-.$/+%*=^\0 ", 27};
inline constexpr std::string_view kPunctuationChars = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

constexpr TextChar textCharOf(std::uint8_t code) {
  TextChar found;
  const auto look = [&](std::string_view chars, std::int16_t subMode) {
    for (std::size_t v = 0; v < chars.size(); ++v) {
      if (chars[v] != '\0' && static_cast<std::uint8_t>(chars[v]) == code) {
        found.set = static_cast<std::int16_t>(found.set | subMode);
        found.value = static_cast<std::int16_t>(v);
      }
    }
  };
  look(kAlphaChars, kAlpha);
  look(kLowerChars, kLower);
  look(kMixedChars, kMixed);
  look(kPunctuationChars, kPunctuation);
  return found;
}

constexpr std::array<TextChar, 95> buildTextCompactionTable() {
  std::array<TextChar, 95> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = textCharOf(static_cast<std::uint8_t>(32 + i));
  }
  return table;
}

}  // namespace detail

// The codes 32 to 126 in ascending order (entry c - 32 for code c).
inline constexpr std::array<TextChar, 95> TextCompactionTable = detail::buildTextCompactionTable();

// The set and value of one character of a text run: the codes 9, 10, 13 and 32 to 126. Any other
// code raises the subscript-out-of-range error (text runs hold no other code).
TextChar LookupTextChar(std::uint8_t code);

}  // namespace halvorin::pdf417
