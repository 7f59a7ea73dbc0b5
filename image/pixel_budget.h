// One budget of pixel memory for the whole process, which the draws of all threads share, so
// that drawing on many threads at once needs no more memory than a few draws do. A draw (a
// PixelBudgetScope on its thread) that would take the budget over its limit waits until others
// give memory back, unless no draw is over the limit yet: then it goes over alone, up to what it
// needs, so that one draw always gets all it may use and the draws never wait on each other in a
// circle. Together they hold at most the limit plus what the one draw over it holds. Memory
// taken outside a draw is counted but never waits.
#pragma once

#include <cstddef>

#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::picturebox {

// A draw's pixels are at most 2^28 (kMaxPixels) of 4 bytes each.
inline constexpr std::size_t kPixelBudgetBytes = std::size_t{1} << 30;

// Takes `bytes` from the budget, waiting as above. Call before allocating them.
void takePixelMemory(std::size_t bytes);
// Gives `bytes` back (after freeing them), on any thread.
void givePixelMemory(std::size_t bytes) noexcept;

// The budget's memory in use, for tests.
std::size_t pixelMemoryInUse() noexcept;
// All the memory this thread has taken so far, given back or not.
std::size_t pixelMemoryTakenHere() noexcept;

// Marks the thread as drawing while it lives (scopes may nest): its takes wait for the budget.
class PixelBudgetScope {
 public:
  PixelBudgetScope() noexcept;
  ~PixelBudgetScope();
  PixelBudgetScope(const PixelBudgetScope&) = delete;
  PixelBudgetScope& operator=(const PixelBudgetScope&) = delete;
};

// Memory taken from the budget for as long as it lives (a decoder's buffers, say).
class PixelReservation {
 public:
  explicit PixelReservation(std::size_t bytes) : bytes_(bytes) { takePixelMemory(bytes_); }
  ~PixelReservation() { givePixelMemory(bytes_); }
  PixelReservation(const PixelReservation&) = delete;
  PixelReservation& operator=(const PixelReservation&) = delete;

 private:
  std::size_t bytes_;
};

}  // namespace halvorin::picturebox
HALVORIN_INTERNAL_END
