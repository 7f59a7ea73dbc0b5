// Boxes on different threads draw text at once, each with its own fonts, and get the same
// pixels as one thread alone.
#include <atomic>
#include <thread>

#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

struct Job {
  const char16_t* family;
  std::int16_t points;
  const char16_t* text;
};

std::vector<std::uint32_t> draw(const Job& job, int round) {
  Box box;
  box.sizePixels(240, 80);
  box.put(u"FontName", job.family);
  box.put(u"FontSize", job.points);
  box.put(u"CurrentX", static_cast<double>(round % 7));
  box.put(u"CurrentY", 2.0);
  box.call(u"Print", {Variant(job.text)});
  return box.box().snapshot()->pixels();
}

TEST(Threads, TwoBoxesDrawTextAtOnce) {
  const Job jobs[] = {{u"DejaVu Sans", 11, u"Print thousands\r\nof labels"},
                      {u"Code PDF417", 20, u"+*abc*def*-\r\n+*ghi*jkl*-\r\n+*mno*pqr*-"}};
  constexpr int kRounds = 60;
  std::vector<std::vector<std::uint32_t>> expected[2];
  for (int j = 0; j < 2; ++j) {
    for (int round = 0; round < 7; ++round) expected[j].push_back(draw(jobs[j], round));
  }

  std::atomic<int> mismatches{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int j = 0; j < 2; ++j) {
    threads.emplace_back([&, j] {
      ++ready;
      while (ready < 2) std::this_thread::yield();  // start together
      for (int round = 0; round < kRounds; ++round) {
        if (draw(jobs[j], round) != expected[j][static_cast<std::size_t>(round % 7)]) {
          ++mismatches;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace halvorin::picturebox::testing
