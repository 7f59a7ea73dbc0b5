#include "cli/batch_report.h"

#include <algorithm>

namespace halvorin::cli {

std::string withThousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

BatchReport::BatchReport(std::ostream& err, std::mutex& outLock, ProgressBar& progress)
    : err_(err), outLock_(outLock), progress_(progress) {}

void BatchReport::waitForTurn(std::size_t sequence) {
  std::unique_lock lock(lock_);
  turn_.wait(lock, [&] { return stopped_ || sequence < next_ + kLinesAhead; });
}

void BatchReport::stop() {
  {
    const std::lock_guard lock(lock_);
    stopped_ = true;
  }
  turn_.notify_all();
}

void BatchReport::add(std::size_t sequence, LineOutcome outcome) {
  {
    const std::lock_guard lock(lock_);
    if (sequence != next_ || !waiting_.empty()) {
      waiting_.emplace(sequence, std::move(outcome));
      if (sequence != next_) return;
    }
    const std::lock_guard out(outLock_);
    if (waiting_.empty()) {
      report(outcome);  // NOLINT(bugprone-use-after-move): moved only into a waiting_ not empty
      ++next_;
    }
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_;
         it = waiting_.erase(it)) {
      report(it->second);
      ++next_;
    }
    err_.flush();
  }
  turn_.notify_all();
}

void BatchReport::report(const LineOutcome& outcome) {
  const std::string where = "halvorin: line " + std::to_string(outcome.number) + ": ";
  if (outcome.failed) {
    ++failed_;
    const auto known = std::find_if(byError_.begin(), byError_.end(),
                                    [&](const ErrorCount& e) { return e.error == outcome.error; });
    if (known != byError_.end()) {
      ++known->lines;
    } else if (byError_.size() < kErrorsCounted) {
      byError_.push_back({outcome.error, 1, outcome.number});
    } else {
      ++otherErrors_;
    }
    // A failure told already (the same error and hint on another line) is only counted.
    if (failuresShown_ == kFailuresShown ||
        !failuresTold_.insert(outcome.error + '\n' + outcome.hint).second) {
      return;
    }
    ++failuresShown_;
    progress_.clearForMessage();
    err_ << where << outcome.error << '\n';
    if (!outcome.hint.empty()) err_ << where << "hint: " << outcome.hint << '\n';
    return;
  }
  if (outcome.warnings.empty()) return;
  ++warned_;
  // Each warning once: a batch of ten thousand labels repeats its own.
  for (const std::string& w : outcome.warnings) {
    if (warningsShown_.size() == kFailuresShown || !warningsShown_.insert(w).second) continue;
    progress_.clearForMessage();
    err_ << where << "warning: " << w << '\n';
  }
}

void BatchReport::finish() {
  const std::lock_guard out(outLock_);
  progress_.clearForMessage();
  if (failed_ > failuresShown_) {
    err_ << "halvorin: and " << withThousands(failed_ - failuresShown_) << " more like this\n";
  }
  // By error, when a count says more than the lines shown.
  if (failed_ > 1) {
    for (const ErrorCount& e : byError_) {
      err_ << "halvorin: " << withThousands(e.lines) << (e.lines == 1 ? " line" : " lines")
           << " failed with " << e.error << (e.lines == 1 ? ", on line " : ", the first on line ")
           << e.firstLine << '\n';
    }
    if (otherErrors_ > 0) {
      err_ << "halvorin: " << withThousands(otherErrors_)
           << (otherErrors_ == 1 ? " line" : " lines") << " failed with other errors\n";
    }
  }
  err_.flush();
}

}  // namespace halvorin::cli
