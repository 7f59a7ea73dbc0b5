// Draws at different resolutions on different threads at once: none waits for another, and each
// gives exactly what it gives alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "halvorin/halvorin.h"

namespace halvorin {
namespace {

using Clock = std::chrono::steady_clock;

struct Request {
  Symbology symbology;
  std::string text;
  double dpi;
};

std::vector<std::uint32_t> pixelsOf(const Request& r) {
  const Image image = draw(r.symbology, r.text, {.caption = true, .dpi = r.dpi});
  const auto pixels = image.pixels();
  std::vector<std::uint32_t> out(pixels.begin(), pixels.end());
  out.push_back(static_cast<std::uint32_t>(image.width()));
  return out;
}

TEST(Threads, OneDrawAtAnotherResolutionDoesNotWaitForTheOthers) {
  constexpr int kBusyThreads = 14;
  // The busy threads spend nearly all their time in the library (a long PDF417 encodes and
  // prints for far longer than its small picture takes to frame): a draw that had to wait
  // until none of them is drawing would wait as long as they go on.
  const Request busy{Symbology::PDF417, std::string(600, 'x') + "Halvorin", 96};
  const Request other{Symbology::Code128, "AB12cd", 300};
  const std::vector<std::uint32_t> busyAlone = pixelsOf(busy);
  const std::vector<std::uint32_t> otherAlone = pixelsOf(other);

  // They draw until the other draw is done, or for a long while if it never gets its turn.
  std::atomic<bool> done{false};
  std::atomic<int> running{0};
  std::atomic<int> wrong{0};
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
  std::vector<std::thread> threads;
  for (int t = 0; t < kBusyThreads; ++t) {
    threads.emplace_back([&] {
      running.fetch_add(1);
      std::optional<Image> last;
      while (!done.load() && Clock::now() < giveUp) {
        last = draw(busy.symbology, busy.text, {.caption = true, .dpi = busy.dpi});
      }
      if (!last) return;
      const auto pixels = last->pixels();
      if (!std::equal(pixels.begin(), pixels.end(), busyAlone.begin())) wrong.fetch_add(1);
    });
  }
  while (running.load() < kBusyThreads) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const Clock::time_point start = Clock::now();
  const std::vector<std::uint32_t> drawn = pixelsOf(other);
  const auto waited = Clock::now() - start;
  done.store(true);
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(drawn, otherAlone);
  EXPECT_EQ(wrong.load(), 0);
  // A bound far above one draw's time, even under a sanitizer; waiting for a turn lasts as long
  // as the others keep drawing.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(waited).count(), 10);
}

TEST(Threads, DrawsAtDifferentResolutionsGiveWhatTheyGiveAlone) {
  const std::vector<Request> requests = {
      {Symbology::Code128, "AB12cd", 72},      {Symbology::Code39, "CODE39", 203},
      {Symbology::EAN13, "400638133393", 300}, {Symbology::EAN8, "9638507", 150},
      {Symbology::PDF417, "Halvorin", 96},     {Symbology::PDF417, "Halvorin", 200},
  };
  std::vector<std::vector<std::uint32_t>> alone;
  for (const Request& r : requests) alone.push_back(pixelsOf(r));

  constexpr int kRounds = 20;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 2 * requests.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::size_t i = (t + static_cast<std::size_t>(round)) % requests.size();
        if (pixelsOf(requests[i]) != alone[i]) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A thread draws every symbol on its own box, emptied after each draw: whatever the draw
// before asked for (another scale, a caption font, PDF417 rows, vectors) or however it failed, a
// draw gives what it gives on a thread that never drew.
TEST(Threads, ADrawGivesWhatItGivesOnAThreadThatNeverDrew) {
  struct Drawn {
    Symbology symbology;
    std::string text;
    Options options;
  };
  const std::vector<Drawn> requests = {
      {Symbology::Code128, "AB12", {.caption = true, .scale = 3}},
      {Symbology::PDF417, "rows ten modules high", {.rowHeight = 10}},
      {Symbology::EAN13, "400638133393", {.caption = true, .dpi = 150}},
      {Symbology::Code39, "A1", {.caption = true, .captionFont = "DejaVu Serif"}},
      {Symbology::EAN8, "12X4567", {}},  // refused after its surface is set up
      {Symbology::UPCA, "01234567890", {.caption = true, .scale = 1}},
      {Symbology::PDF417, "level 5", {.level = 5}},
      {Symbology::Code128, "AB12", {}},
  };
  // Each request's PNG and SVG (or its error), on a thread of its own.
  const auto drawn = [](const Drawn& r) {
    try {
      const Image image = draw(r.symbology, r.text, r.options);
      const std::vector<std::uint8_t> png = image.png();
      return std::string(png.begin(), png.end()) + image.svg();
    } catch (const Error& e) {
      return "error " + std::to_string(e.number()) + " " + e.description();
    }
  };
  std::vector<std::string> alone;
  for (const Drawn& r : requests) {
    std::thread([&] { alone.push_back(drawn(r)); }).join();
  }
  ASSERT_TRUE(alone[4].starts_with("error "));
  // Forwards, then backwards, so that every request comes after others than before; on four
  // threads at once, each starting at another request.
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < 2 * requests.size(); ++i) {
        const std::size_t n = requests.size();
        const std::size_t step = (t * 3 + i) % (2 * n);
        const std::size_t k = step < n ? step : 2 * n - 1 - step;
        if (drawn(requests[k]) != alone[k]) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace halvorin
