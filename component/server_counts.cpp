#include "component/server_counts.h"

#include <atomic>

namespace halvorin::component {
namespace {

std::atomic<std::int64_t> objects{0};
std::atomic<std::int64_t> locks{0};

}  // namespace

void objectCreated() noexcept { objects.fetch_add(1); }
void objectDestroyed() noexcept { objects.fetch_sub(1); }

void lockServer(bool lock) noexcept {
  if (lock) {
    locks.fetch_add(1);
    return;
  }
  // An unlock without a lock is ignored rather than driving the count below zero.
  std::int64_t current = locks.load();
  while (current > 0 && !locks.compare_exchange_weak(current, current - 1)) {
  }
}

bool canUnloadNow() noexcept { return objects.load() == 0 && locks.load() == 0; }

}  // namespace halvorin::component
