// The error a call that answers only a status leaves for its caller, as the platform's error
// object does: the callee sets it before answering its failure, and the caller, on the same
// thread, takes it to say why. One per thread; a new one replaces the last.
#pragma once

#include <optional>

#include "halvorin/runtime/error.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::runtime {

// Leaves `error` for the caller (nothing, should there be no memory for its copy).
void setErrorInfo(const Error& error) noexcept;

// Forgets what an earlier call left.
void clearErrorInfo() noexcept;

// What the last call on this thread left, if anything; it is then forgotten.
std::optional<Error> takeErrorInfo() noexcept;

}  // namespace halvorin::runtime
HALVORIN_INTERNAL_END
