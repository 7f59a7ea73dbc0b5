#include "runtime/failed_allocation.h"

#include "halvorin/runtime/error.h"

namespace halvorin::runtime {
namespace {

thread_local std::uint64_t failedHere = 0;

}  // namespace

void raiseForFailedAllocation() {
  ++failedHere;
  raise(RuntimeError::OutOfMemory);
}

std::uint64_t failedAllocationsHere() noexcept { return failedHere; }

}  // namespace halvorin::runtime
