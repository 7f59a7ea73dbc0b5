// What the C library says of a system error number, safe on any thread: a batch reports its
// failures from every thread it draws on, and strerror's text may be overwritten by another's.
#pragma once

#include <cstring>
#include <string>

namespace halvorin::cli {

inline std::string systemErrorText(int error) {
  char text[256];
  // (The GNU strerror_r: it gives the text, in `text` or in the C library's own storage.)
  return ::strerror_r(error, text, sizeof text);
}

}  // namespace halvorin::cli
