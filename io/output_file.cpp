#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "halvorin/runtime/error.h"
#include "io/file_errors.h"
#include "io/output_target.h"
#include "io/replacement.h"
#include "io/temporary_files.h"

namespace halvorin::picturebox {
namespace {

// Tries for a free temporary name before giving up; a clash is already rare at the first.
constexpr int kNameAttempts = 100;

int openRetrying(int folder, const char* name, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::openat(folder, name, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Makes a temporary under a fresh name in `folder` with `make(name)` (an exclusive open, a
// link), which returns 0 or the errno; listed for the clean-up on a signal from before it
// exists. Returns 0 with its name and slot, or the errno.
template <typename Make>
int makeTemporary(int folder, std::string& name, int& slot, Make make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = temporaryFileName();
    const CleanupSignalsBlocked blocked;  // made and listed as one step
    const int reserved = reserveTemporary(folder, candidate.c_str());
    const int error = make(candidate.c_str());
    settleTemporary(reserved, error == 0);
    if (error == 0) {
      name = std::move(candidate);
      slot = reserved;
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::open(const std::string& path) {
  if (fd_ >= 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  systemError_ = 0;
  OutputTarget target;
  if (const int error = resolveOutputTarget(path, target)) fail(error);
  openTarget(target);
}

void OutputFile::openTarget(OutputTarget& target) {
  if (fd_ >= 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  systemError_ = 0;
  folder_ = std::exchange(target.folder, -1);
  target_ = std::move(target.name);

  if (target.kind == TargetKind::InPlace || target.kind == TargetKind::OpenFile) {
    // Appending to an open regular file keeps what the shell put there (`>>`) and fills a new
    // one from its start (`>`). An open file is reached through its link in the process file
    // system; anything else must still be what was found, not a link put there since.
    const bool append = target.kind == TargetKind::OpenFile && S_ISREG(target.status.st_mode);
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0) |
                      (target.kind == TargetKind::InPlace ? O_NOFOLLOW : 0);
    fd_ = openRetrying(folder_, target_.c_str(), flags, 0);
    if (fd_ < 0) fail(errno);
    struct stat found {};
    if (target.kind == TargetKind::InPlace &&
        (::fstat(fd_, &found) != 0 || S_ISREG(found.st_mode))) {
      fail(EEXIST);  // a regular file came meanwhile: it is not to be written over in place
    }
    ::close(folder_);
    folder_ = -1;
    target_.clear();
    return;
  }

#ifdef O_TMPFILE
  // A new file is written as a file with no name yet, which the system removes by itself if
  // we die, and is given its name when complete: one entry made in the folder instead of a
  // temporary made, renamed and removed. A file system without such files, and any failure
  // here, takes the named temporary below, which reports the failure as it should.
  if (target.kind == TargetKind::NewFile) {
    fd_ = openRetrying(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      unnamed_ = true;
      return;
    }
  }
#endif
  const bool replacing = target.kind == TargetKind::RegularFile;
  if (replacing && (target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail(EACCES);

  // A replacement starts with the old mode, less any write bits for others (nobody else may
  // write into it before it is complete), and is given the rest below; a new file gets the
  // umask.
  const mode_t creationMode =
      replacing ? (target.status.st_mode & 0777 & ~mode_t{S_IWGRP | S_IWOTH}) : 0666;
  const int error = makeTemporary(folder_, temporary_, cleanupSlot_, [&](const char* name) {
    fd_ = openRetrying(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                       creationMode);
    return fd_ >= 0 ? 0 : errno;
  });
  if (error != 0) fail(error);
  if (replacing) {
    if (const int refusal = takeOver(target.status)) fail(refusal);
  }
}

int OutputFile::takeOver(const struct stat& old) {
  struct stat ours {};
  if (::fstat(fd_, &ours) != 0) return errno;
  if (const int refusal = refusalToReplace(folder_, target_, old, ours)) return refusal;
  return takeOverAttributes(fd_, folder_, target_, old, ours);
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(EIO);  // a device that takes nothing would keep us here forever
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::write(std::string_view bytes) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void OutputFile::commit() {
  if (fd_ < 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  if (unnamed_) return commitUnnamed();
  // A failed close may be the first news of a failed write (a full disk over the network):
  // the descriptor is gone either way.
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) fail(errno);
  if (temporary_.empty()) return;  // written in place
  // Renamed, then unlisted, with no signal blocked: a clean-up in between finds the temporary's
  // name gone, and one before leaves the old file as it was.
  if (::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) fail(errno);
  unlistTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
  temporary_.clear();
  ::close(folder_);
  folder_ = -1;
}

namespace {
int nameUnnamed(int fd, int folder, const char* name);
}  // namespace

void OutputFile::commitUnnamed() {
  int error = nameUnnamed(fd_, folder_, target_.c_str());
  if (error == EEXIST) error = replaceWithUnnamed();
  if (error != 0) fail(error);
  // A failed close may be the first news of a failed write: the name goes again.
  const int closed = ::close(fd_);
  fd_ = -1;
  unnamed_ = false;
  if (closed != 0) {
    const int closeError = errno;
    ::unlinkat(folder_, target_.c_str(), 0);
    fail(closeError);
  }
  target_.clear();
  ::close(folder_);
  folder_ = -1;
}

int OutputFile::replaceWithUnnamed() {
  // A file of that name came meanwhile: the complete one replaces it as it would replace an old
  // file, with the same refusals, under a temporary name renamed onto it.
  struct stat old {};
  if (::fstatat(folder_, target_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISREG(old.st_mode)) return EEXIST;  // a link or a device: not ours to replace now
  if (const int refusal = takeOver(old)) return refusal;
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  std::string temporary;
  int slot = -1;
  const int error = makeTemporary(folder_, temporary, slot, [&](const char* name) {
    return ::linkat(AT_FDCWD, self.c_str(), folder_, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  });
  if (error != 0) return error;
  int renamed = 0;
  if (::renameat(folder_, temporary.c_str(), folder_, target_.c_str()) != 0) {
    renamed = errno;
    const CleanupSignalsBlocked blocked;
    ::unlinkat(folder_, temporary.c_str(), 0);
  }
  unlistTemporary(slot);
  return renamed;
}

void OutputFile::fail(int systemError) {
  systemError_ = systemError;
  discard();
  raiseFileError(systemError);
}

void OutputFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);  // a file with no name goes with its descriptor
  fd_ = -1;
  unnamed_ = false;
  if (!temporary_.empty()) {
    const CleanupSignalsBlocked blocked;
    ::unlinkat(folder_, temporary_.c_str(), 0);
    unlistTemporary(cleanupSlot_);
    cleanupSlot_ = -1;
    temporary_.clear();
  }
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
  target_.clear();
}

namespace {

// Whether naming a file by its descriptor alone works here (it needs a privilege): learnt once.
std::atomic<bool> namingByDescriptor{true};

// Gives the unnamed file open as `fd` the name `name` in `folder`; the errno of the failure
// otherwise.
int nameUnnamed(int fd, int folder, const char* name) {
  if (namingByDescriptor.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return errno;
    namingByDescriptor.store(false, std::memory_order_relaxed);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A file where there is none yet, in four calls: a file with no name in `folderPath` (from
// `at`), the bytes, the name `name` (from `at` too; the naming fails if anything, even a link,
// has it), the close. False when that is not how this path is written, or anything failed: the
// careful writer then does it its own way (and reports the failure), with nothing left of this
// attempt.
bool writeUnnamed(int at, const char* folderPath, const char* name,
                  std::span<const std::uint8_t> bytes) {
#ifdef O_TMPFILE
  const int fd = openRetrying(at, folderPath, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < bytes.size() || nameUnnamed(fd, at, name) != 0) {
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    ::unlinkat(at, name, 0);  // a failed close may be the first news of a failed write
    return false;
  }
  return true;
#else
  static_cast<void>(at);
  static_cast<void>(folderPath);
  static_cast<void>(name);
  static_cast<void>(bytes);
  return false;
#endif
}

// The same for a whole path, from the current folder.
bool writeUnnamed(const std::string& path, std::span<const std::uint8_t> bytes) {
  const PathParts parts = splitPath(path);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return false;
  return writeUnnamed(AT_FDCWD, parts.folder.c_str(), path.c_str(), bytes);
}

// Whether the last file this thread saved was there already. The next one then mostly is too
// (a host writing its preview over and over), and the writer looks first; after a new one (a
// run of new files) it writes with no name straight away, without a look, which costs a file
// that is there after all one wasted unnamed file, and nothing else.
thread_local bool lastWasThere = false;

}  // namespace

void saveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (!lastWasThere && writeUnnamed(path, bytes)) return;
  // A look, from the target's folder, which a replacement is then made in.
  OutputFile file;
  PathParts parts = splitPath(path);
  if (!parts.name.empty() && parts.name != "." && parts.name != "..") {
    OutputTarget target;
    target.folder = openFolder(AT_FDCWD, parts.folder);
    if (target.folder < 0) file.fail(errno);
    const bool found =
        ::fstatat(target.folder, parts.name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) == 0;
    lastWasThere = found;
    // Looked at already: a regular file, or nothing, needs no second look.
    if (found ? S_ISREG(target.status.st_mode) : errno == ENOENT) {
      target.kind = found ? TargetKind::RegularFile : TargetKind::NewFile;
      target.name = std::move(parts.name);
      file.openTarget(target);
      file.write(bytes);
      file.commit();
      return;
    }
  }
  // A link, a device, a name the system refuses, or what came and went meanwhile: the careful
  // writer looks again and reports what it finds.
  file.open(path);
  file.write(bytes);
  file.commit();
}

void saveNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (writeUnnamed(path, bytes)) return;
  lastWasThere = true;  // something is there after all, or in the way: saveFile looks first
  saveFile(path, bytes);
}

void saveNewFile(const std::string& path, std::string_view bytes) {
  saveNewFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void saveFile(const std::string& path, std::string_view bytes) {
  saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace halvorin::picturebox
