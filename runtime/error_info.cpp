#include "runtime/error_info.h"

#include <utility>

namespace halvorin::runtime {
namespace {

thread_local std::optional<Error> lastError;

}  // namespace

void setErrorInfo(const Error& error) noexcept {
  try {
    lastError = error;
  } catch (...) {
    lastError.reset();
  }
}

void clearErrorInfo() noexcept { lastError.reset(); }

std::optional<Error> takeErrorInfo() noexcept {
  std::optional<Error> taken;
  taken.swap(lastError);
  return taken;
}

}  // namespace halvorin::runtime
