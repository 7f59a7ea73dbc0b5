// Splits a text into the lines a picture box prints: at carriage return + line feed pairs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvorin::picturebox {

// The same without making the lines: calls onLine(line) for each line, in order, where a line is
// the text between carriage return + line feed pairs (n pairs give n + 1 lines).
template <typename OnLine>
void forEachLine(std::u16string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      onLine(text.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  onLine(text.substr(start));
}

// Calls onCharacter(c) for each code point of a line as splitLines gives it: surrogate pairs
// joined, a lone surrogate as U+FFFD, a lone carriage return or line feed left out.
template <typename OnCharacter>
void forEachCharacter(std::u16string_view line, OnCharacter&& onCharacter) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t u = line[i];
    if (u < 0xD800 || u > 0xDFFF) {
      if (u != u'\r' && u != u'\n') onCharacter(static_cast<char32_t>(u));
    } else if (u <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
               line[i + 1] <= 0xDFFF) {
      onCharacter(0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{line[i + 1]} - 0xDC00));
      ++i;
    } else {
      onCharacter(char32_t{0xFFFD});
    }
  }
}

// The number of lines: one more than the carriage return + line feed pairs.
std::size_t lineCount(std::u16string_view text);

}  // namespace halvorin::picturebox
