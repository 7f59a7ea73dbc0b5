// The process-wide list of temporary files being written, which a signal handler can empty
// before the process dies: a fixed table of slots that the handler reads without locks or
// allocation, whatever thread it runs on.
#pragma once

#include <signal.h>

#include <string>

namespace halvorin::picturebox {

// A fresh name for a temporary: ".hv" and 8 letters or digits.
std::string temporaryFileName();

// Blocks the signals that clean up temporaries for its lifetime, on the calling thread, so that
// a clean-up never runs on a thread while it makes or removes a temporary. Until a host
// installed the clean-up (installTemporaryFileCleanup) no signal removes temporaries, and
// nothing is blocked.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() noexcept;
  ~CleanupSignalsBlocked();
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  bool active_;
  sigset_t saved_{};  // the mask before, while active_
};

// Lists the temporary `name` in the folder open as `folder` before it is made, with the
// clean-up signals blocked on this thread (CleanupSignalsBlocked): a clean-up running on
// another thread meanwhile waits until settleTemporary says whether it was made, and removes it
// if it was. Returns the slot, or -1 when every slot is taken (the file is then written all
// the same, only not removed by a signal). Once a clean-up has begun no more temporaries are
// made: the call waits for the end of the process.
int reserveTemporary(int folder, const char* name) noexcept;

// After the attempt to make a reserved temporary: listed if `made`, its slot freed otherwise.
void settleTemporary(int slot, bool made) noexcept;

// Takes a slot off the list (nothing for -1).
void unlistTemporary(int slot) noexcept;

}  // namespace halvorin::picturebox
