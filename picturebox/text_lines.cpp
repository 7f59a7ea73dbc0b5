#include "picturebox/text_lines.h"

namespace halvorin::picturebox {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::vector<std::u32string> splitLines(std::u16string_view text) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      lines.emplace_back();
      ++i;
    } else if (u == u'\r' || u == u'\n') {
      continue;
    } else if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      lines.back().push_back(0x10000 + ((char32_t{u} - 0xD800) << 10) +
                             (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
      lines.back().push_back(kReplacement);
    } else {
      lines.back().push_back(u);
    }
  }
  return lines;
}

std::size_t lineCount(std::u16string_view text) {
  std::size_t lines = 1;
  forEachLine(text, [&](std::u16string_view) { ++lines; });
  return lines - 1;
}

}  // namespace halvorin::picturebox
