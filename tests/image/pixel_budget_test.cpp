// The process's budget of pixel memory: a draw alone always gets what it needs, a second one
// waits while the first is over the limit and goes on when it ends, and memory taken outside a
// draw never waits.
#include "image/pixel_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using halvorin::picturebox::givePixelMemory;
using halvorin::picturebox::kPixelBudgetBytes;
using halvorin::picturebox::PixelBudgetScope;
using halvorin::picturebox::pixelMemoryInUse;
using halvorin::picturebox::takePixelMemory;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

TEST(PixelBudget, OutsideADrawMemoryIsCountedButNeverWaits) {
  const std::size_t before = pixelMemoryInUse();
  takePixelMemory(2 * kPixelBudgetBytes);
  EXPECT_EQ(pixelMemoryInUse(), before + 2 * kPixelBudgetBytes);
  givePixelMemory(2 * kPixelBudgetBytes);
  EXPECT_EQ(pixelMemoryInUse(), before);
}

TEST(PixelBudget, ADrawAloneGoesOverTheLimitAndTheNextWaitsUntilItEnds) {
  std::atomic<bool> secondTook{false};
  std::thread second;
  {
    const PixelBudgetScope first;
    takePixelMemory(kPixelBudgetBytes);
    takePixelMemory(kPixelBudgetBytes / 2);  // over the limit, and alone there: no wait
    second = std::thread([&] {
      const PixelBudgetScope draw;
      takePixelMemory(kMegabyte);
      secondTook = true;
      givePixelMemory(kMegabyte);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondTook);
    // The first draw gives back most of what it took: the second fits again.
    givePixelMemory(kPixelBudgetBytes);
    second.join();
    EXPECT_TRUE(secondTook);
    givePixelMemory(kPixelBudgetBytes / 2);
  }
  secondTook = false;
  {
    // Over the limit and holding it when its draw ends: the next draw then goes over in turn.
    std::thread holder([&] {
      const PixelBudgetScope draw;
      takePixelMemory(kPixelBudgetBytes + kMegabyte);
    });
    holder.join();
    std::thread next([&] {
      const PixelBudgetScope draw;
      takePixelMemory(kMegabyte);
      secondTook = true;
      givePixelMemory(kMegabyte);
    });
    next.join();
    EXPECT_TRUE(secondTook);
    givePixelMemory(kPixelBudgetBytes + kMegabyte);
  }
}

}  // namespace
