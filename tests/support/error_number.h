// The number of the runtime::Error a piece of code raises, or 0 when it raises none.
#pragma once

#include <functional>

#include "halvorin/runtime/error.h"

namespace halvorin::testing {

inline int errorNumberOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const runtime::Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace halvorin::testing
