// An allocation that fails where the library draws is the runtime's error 7, "Out of memory", as
// is a picture larger than the picture box holds: the platform raises the same error for both.
// Where a failed allocation becomes that error it is also counted on its thread, so that a host
// that explains errors can tell the two apart and not blame a size for what memory refused.
#pragma once

#include <cstdint>

namespace halvorin::runtime {

// Counts the failure on this thread and raises error 7.
[[noreturn]] void raiseForFailedAllocation();

// How many allocations have failed on this thread, as raiseForFailedAllocation counts them.
std::uint64_t failedAllocationsHere() noexcept;

}  // namespace halvorin::runtime
