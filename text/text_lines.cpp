#include "text/text_lines.h"

namespace halvorin::picturebox {
std::size_t lineCount(std::u16string_view text) {
  std::size_t lines = 1;
  forEachLine(text, [&](std::u16string_view) { ++lines; });
  return lines - 1;
}

}  // namespace halvorin::picturebox
