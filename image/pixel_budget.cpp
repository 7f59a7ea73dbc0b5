#include "image/pixel_budget.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "halvorin/image/size_limits.h"

namespace halvorin::picturebox {
// One draw's raster at its largest.
static_assert(kPixelBudgetBytes == static_cast<std::size_t>(kMaxPixels) * 4);

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<int> waiting{0};
std::mutex lock;
std::condition_variable released;
bool overTaken = false;  // under lock: a draw is over the limit

// A give wakes the waiters only once this much is free again (or when the draw over the limit
// ends): a draw gives its rows back one by one, and waking every waiter for each would keep them
// all busy taking turns.
constexpr std::size_t kWakeWhenFree = kPixelBudgetBytes / 8;

thread_local int drawDepth = 0;
thread_local std::size_t takenHere = 0;
thread_local bool overHere = false;  // this thread's draw is the one over the limit

}  // namespace

void takePixelMemory(std::size_t bytes) {
  takenHere += bytes;
  // Most takes fit: one atomic add.
  if (inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes <= kPixelBudgetBytes ||
      drawDepth == 0 || overHere) {
    return;
  }
  inUse.fetch_sub(bytes, std::memory_order_relaxed);
  std::unique_lock held(lock);
  waiting.fetch_add(1);
  released.wait(held, [&] {
    return inUse.load(std::memory_order_relaxed) + bytes <= kPixelBudgetBytes || !overTaken;
  });
  waiting.fetch_sub(1);
  if (inUse.load(std::memory_order_relaxed) + bytes > kPixelBudgetBytes) {
    overTaken = true;
    overHere = true;
  }
  inUse.fetch_add(bytes, std::memory_order_relaxed);
}

void givePixelMemory(std::size_t bytes) noexcept {
  const std::size_t left = inUse.fetch_sub(bytes, std::memory_order_relaxed) - bytes;
  if (waiting.load() > 0 && left + kWakeWhenFree <= kPixelBudgetBytes) {
    // (Taking the lock orders this with a waiter's check of the condition.)
    { const std::lock_guard held(lock); }
    released.notify_all();
  }
}

std::size_t pixelMemoryInUse() noexcept { return inUse.load(std::memory_order_relaxed); }

std::size_t pixelMemoryTakenHere() noexcept { return takenHere; }

PixelBudgetScope::PixelBudgetScope() noexcept { ++drawDepth; }

PixelBudgetScope::~PixelBudgetScope() {
  if (--drawDepth > 0 || !overHere) return;
  overHere = false;
  {
    const std::lock_guard held(lock);
    overTaken = false;
  }
  released.notify_all();
}

}  // namespace halvorin::picturebox
