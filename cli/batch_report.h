// What `halvorin batch` tells about its lines, in line order whatever thread drew them: the
// first few dozen failures in full (a failure told already, the same error with the same hint,
// only counted), then only counted; each warning once; and at the end how many lines failed
// with each error, and the first of them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/progress_bar.h"

namespace halvorin::cli {

// What drawing one line gave.
struct LineOutcome {
  std::size_t number = 0;  // the line's
  bool failed = false;
  std::string error;  // "error NUMBER (SOURCE): DESCRIPTION", or what else went wrong
  std::string hint;
  std::vector<std::string> warnings;
};

class BatchReport {
 public:
  // The failures shown in full; the rest are counted.
  static constexpr std::size_t kFailuresShown = 30;
  // How far ahead of the first line not yet reported a line may be taken, so that the outcomes
  // waiting for their turn stay few.
  static constexpr std::size_t kLinesAhead = 1024;

  BatchReport(std::ostream& err, std::mutex& outLock, ProgressBar& progress);

  // Waits until the line taken `sequence`-th (0 for the first line drawn) is not too far ahead.
  void waitForTurn(std::size_t sequence);
  // The outcome of the line taken `sequence`-th; reports it and any after it that are in.
  void add(std::size_t sequence, LineOutcome outcome);
  // Ends the waits for a turn: the run stops without the lines still to be reported.
  void stop();
  // After the last line: what was not shown, and the failures by error.
  void finish();

  std::size_t failed() const noexcept { return failed_; }
  std::size_t warned() const noexcept { return warned_; }

 private:
  void report(const LineOutcome& outcome);  // with outLock_ held

  struct ErrorCount {
    std::string error;
    std::size_t lines = 0;
    std::size_t firstLine = 0;
  };
  static constexpr std::size_t kErrorsCounted = 20;  // kinds; the rest go together

  std::ostream& err_;
  std::mutex& outLock_;
  ProgressBar& progress_;
  std::mutex lock_;
  std::condition_variable turn_;
  std::map<std::size_t, LineOutcome> waiting_;  // by sequence
  std::size_t next_ = 0;                        // the sequence to report next
  bool stopped_ = false;
  std::size_t failed_ = 0;
  std::size_t warned_ = 0;
  std::size_t failuresShown_ = 0;
  std::set<std::string> failuresTold_;  // error and hint of those shown
  std::set<std::string> warningsShown_;
  std::vector<ErrorCount> byError_;  // in the order of their first lines
  std::size_t otherErrors_ = 0;
};

// 1,234,567
std::string withThousands(std::size_t n);

}  // namespace halvorin::cli
