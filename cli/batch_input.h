// The texts of `halvorin batch`, one a line, read as they are drawn rather than all at once: a
// file is read twice (first to count its lines, so that the names can be padded to one width),
// standard input once into an unnamed temporary file and then from there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/text_input.h"

namespace halvorin::cli {

struct BatchLine {
  std::size_t number = 0;  // 1 for the first line of the file
  ReadText text;           // without its line break (a carriage return before it goes too)
};

class BatchInput {
 public:
  // Opens the file ("-" for standard input) and counts its lines. Throws std::runtime_error.
  explicit BatchInput(const std::string& name);
  ~BatchInput();
  BatchInput(const BatchInput&) = delete;
  BatchInput& operator=(const BatchInput&) = delete;

  std::size_t lineCount() const noexcept { return lines_; }  // empty ones too
  std::size_t emptyLineCount() const noexcept { return emptyLines_; }

  // The next line that is not empty; false after the last. Throws std::runtime_error.
  bool next(BatchLine& line);

 private:
  bool fill();  // more bytes into the buffer; false at the end

  std::string name_;  // for messages
  int fd_ = -1;
  bool owned_ = false;  // fd_ is ours to close
  std::size_t lines_ = 0;
  std::size_t emptyLines_ = 0;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t number_ = 0;  // of the last line read
};

}  // namespace halvorin::cli
