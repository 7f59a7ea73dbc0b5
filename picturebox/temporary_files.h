// The process-wide list of temporary files being written, which a signal handler can empty
// before the process dies: a fixed table of slots that the handler reads without locks or
// allocation.
#pragma once

#include <signal.h>

#include <string>

namespace halvorin::picturebox {

// A fresh name for a temporary: ".hv" and 8 letters or digits.
std::string temporaryFileName();

// Blocks the signals that clean up temporaries for its lifetime, on the calling thread, so that
// creating a temporary and listing it happen as one step. Until a host installed the clean-up
// (installTemporaryFileCleanup) no signal removes temporaries, and nothing is blocked.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() noexcept;
  ~CleanupSignalsBlocked();
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  bool active_;
  sigset_t saved_;
};

// Lists the temporary `name` in the folder open as `folder`; returns its slot, or -1 when every
// slot is taken (the file is then written all the same, only not removed by a signal).
int listTemporary(int folder, const std::string& name) noexcept;

// Takes a slot off the list (nothing for -1).
void unlistTemporary(int slot) noexcept;

}  // namespace halvorin::picturebox
