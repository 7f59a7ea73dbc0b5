// A progress bar on standard error, for a terminal only: redrawn in place a few times a second
// from a thread of its own, and cleared when the work is done, so that it never ends up in a log.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <thread>

namespace halvorin::cli {

class ProgressBar {
 public:
  // Shows `done` of `total` on `out` while it lives, when `shown`.
  ProgressBar(std::ostream& out, std::mutex& outLock, const std::atomic<std::size_t>& done,
              std::size_t total, bool shown);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Clears the bar so that a message can be written on its line; the caller holds outLock.
  void clearForMessage();

 private:
  void run();
  void draw();

  std::ostream& out_;
  std::mutex& outLock_;
  const std::atomic<std::size_t>& done_;
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex stopLock_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

// Whether standard error is a terminal (and TERM is not "dumb").
bool standardErrorIsTerminal();

}  // namespace halvorin::cli
