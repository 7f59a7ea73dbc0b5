// The resolution of a draw is the process's screen (the picture box and the library read its
// twips per pixel): a lock lets draws at one resolution run together and makes one at another
// resolution wait until it has the screen to itself.
#pragma once

#include <mutex>
#include <shared_mutex>

namespace halvorin::api {

class ResolutionLock {
 public:
  // Sets the standard screen to `dpi` pixels per inch, or finds it so, and keeps it so.
  explicit ResolutionLock(double dpi);
  ResolutionLock(const ResolutionLock&) = delete;
  ResolutionLock& operator=(const ResolutionLock&) = delete;

 private:
  std::shared_lock<std::shared_mutex> shared_;
  std::unique_lock<std::shared_mutex> exclusive_;
};

}  // namespace halvorin::api
