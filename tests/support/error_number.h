// The runtime::Error a piece of code raises: the whole error, or just its number.
#pragma once

#include <functional>
#include <optional>

#include "halvorin/runtime/error.h"

namespace halvorin::testing {

// The error the code raises, or nothing when it raises none.
inline std::optional<runtime::Error> errorRaisedBy(const std::function<void()>& code) {
  try {
    code();
  } catch (const runtime::Error& e) {
    return e;
  }
  return std::nullopt;
}

// The number of the error the code raises, or 0 when it raises none.
inline int errorNumberOf(const std::function<void()>& code) {
  const std::optional<runtime::Error> error = errorRaisedBy(code);
  return error ? error->number() : 0;
}

}  // namespace halvorin::testing
