// Texts read from standard input or a file, kept only while the library could take them: a
// longer one is counted to the end, for the message, but not kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "api/text_limits.h"

namespace halvorin::cli {

// A text as read.
struct ReadText {
  std::string bytes;  // UTF-8, all of it; empty when tooLong
  bool tooLong = false;
  api::TextLength length;  // for a text that is tooLong
};

// Gathers a text from the pieces it arrives in.
class TextKeeper {
 public:
  void add(std::string_view bytes);
  // Takes back the last byte added, a byte below 0x80 (a carriage return before a line break).
  void dropLastByte();
  bool empty() const noexcept { return kept_.empty() && !counting_; }
  // The text so far; the keeper starts again empty.
  ReadText take();

 private:
  std::string kept_;
  bool counting_ = false;  // longer than the library takes units as bytes: counted as well
  bool tooLong_ = false;
  api::TextCounter counter_;
};

// All of the descriptor `fd`. Throws std::runtime_error naming `name` when it cannot be read.
ReadText readText(int fd, const std::string& name);

}  // namespace halvorin::cli
