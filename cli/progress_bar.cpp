#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace halvorin::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

bool standardErrorIsTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDERR_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
}

ProgressBar::ProgressBar(std::ostream& out, std::mutex& outLock,
                         const std::atomic<std::size_t>& done, std::size_t total, bool shown)
    : out_(out), outLock_(outLock), done_(done), total_(total), shown_(shown && total > 0) {
  if (shown_) thread_ = std::thread([this] { run(); });
}

ProgressBar::~ProgressBar() {
  if (!shown_) return;
  {
    const std::lock_guard lock(stopLock_);
    stop_ = true;
  }
  stopped_.notify_one();
  thread_.join();
  const std::lock_guard lock(outLock_);
  clearForMessage();
  out_.flush();
}

void ProgressBar::run() {
  std::unique_lock lock(stopLock_);
  while (!stopped_.wait_for(lock, kRedrawEvery, [this] { return stop_; })) {
    const std::lock_guard outLock(outLock_);
    draw();
  }
}

void ProgressBar::draw() {
  const std::size_t done = std::min(done_.load(std::memory_order_relaxed), total_);
  const auto filled = static_cast<int>(done * kBarWidth / total_);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "] %zu/%zu symbols, %.1f s", done, total_, seconds);
  line += numbers;
  out_ << line << std::flush;
  drawn_ = true;
}

void ProgressBar::clearForMessage() {
  if (!drawn_) return;
  out_ << "\r\x1b[K";  // back to the start of the line, and erase it
  drawn_ = false;
}

}  // namespace halvorin::cli
