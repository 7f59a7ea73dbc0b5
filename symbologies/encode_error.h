// An encoder's refusal of its data. It is the library's own error (number kObjectError, the
// symbology's name as source, a short description), so every caller that catches the library's
// errors catches it; it also carries what the facade tells a person: a line of detail ("check
// digit 2 is wrong: 400638133393 has check digit 1") and, where one character is at fault, its
// position in the data (1 for the first).
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "halvorin/runtime/error.h"

namespace halvorin::symbologies {

class EncodeError : public runtime::Error {
 public:
  EncodeError(std::u16string source, std::u16string description, std::string detail,
              std::size_t position = 0)
      : runtime::Error(runtime::kObjectError, std::move(source), std::move(description)),
        detail_(std::move(detail)),
        position_(position) {}

  const std::string& detail() const noexcept { return detail_; }
  // 1 for the first character of the data; 0 when no one character is at fault.
  std::size_t position() const noexcept { return position_; }

 private:
  std::string detail_;
  std::size_t position_;
};

}  // namespace halvorin::symbologies
