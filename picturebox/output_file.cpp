#include "halvorin/picturebox/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "halvorin/runtime/error.h"
#include "picturebox/output_target.h"
#include "picturebox/temporary_files.h"

namespace halvorin::picturebox {
namespace {

// Tries for a free temporary name before giving up; a clash is already rare at the first.
constexpr int kNameAttempts = 100;

// The classic file errors of the runtime, for what the file system answered.
[[noreturn]] void raiseFileError(int systemError) {
  std::int32_t number = 75;
  std::u16string_view description = u"Path/File access error";
  switch (systemError) {
    case ENOENT:
    case ENOTDIR:
      number = 76;
      description = u"Path not found";
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      number = 70;
      description = u"Permission denied";
      break;
    case ENOSPC:
    case EDQUOT:
      number = 61;
      description = u"Disk full";
      break;
    case EIO:
      number = 57;
      description = u"Device I/O error";
      break;
    default:
      break;
  }
  throw runtime::Error(number, std::u16string(runtime::kLibrarySource),
                       std::u16string(description));
}

int openRetrying(int folder, const char* name, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::openat(folder, name, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Nobody may write the file, or we may not: replacing it would overwrite what its owner made
// read-only. The mode bits are asked first because the superuser passes every access check.
// Asked once the temporary is made, whose owner is who we are to the file system: an owner
// with the write bit needs no asking (what the system could still refuse, a read-only file
// system or an immutable file, it refuses at the rename as well).
int refusalToReplace(int folder, const std::string& name, const struct stat& old,
                     const struct stat& ours) {
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (old.st_uid == ours.st_uid && (old.st_mode & S_IWUSR) != 0) return 0;
  if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// The old file's owner and group where the system lets us give them (only the superuser may
// give a file away; a member of the group may set the group), then its permission bits: each
// only where the temporary (`ours`) differs, as it seldom does.
int takeOverAttributes(int fd, const struct stat& old, const struct stat& ours) {
  if (old.st_uid != ours.st_uid || old.st_gid != ours.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not ours to give: the file stays ours, as when any other program replaces it.
    }
  } else if ((ours.st_mode & 07777) == (old.st_mode & 0777)) {
    return 0;
  }
  return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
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

void OutputFile::openTarget(const OutputTarget& target) {
  if (fd_ >= 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  systemError_ = 0;

  if (target.kind == TargetKind::InPlace || target.kind == TargetKind::OpenFile) {
    // Appending to an open regular file keeps what the shell put there (`>>`) and fills a new
    // one from its start (`>`).
    const bool append = target.kind == TargetKind::OpenFile && S_ISREG(target.status.st_mode);
    fd_ = openRetrying(AT_FDCWD, target.path.c_str(),
                       O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0);
    if (fd_ < 0) fail(errno);
    return;
  }

  PathParts parts = splitPath(target.path);
  if (parts.name.empty()) fail(target.path.empty() ? ENOENT : EISDIR);
#ifdef O_TMPFILE
  // A new file is written as a file with no name yet, which the system removes by itself if
  // we die, and is given its name when complete: one entry made in the folder instead of a
  // temporary made, renamed and removed. A file system without such files, and any failure
  // here, takes the named temporary below, which reports the failure as it should.
  if (target.kind == TargetKind::NewFile) {
    fd_ = openRetrying(AT_FDCWD, parts.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      unnamed_ = true;
      target_ = target.path;
      return;
    }
  }
#endif
#ifdef O_PATH
  constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  folder_ = openRetrying(AT_FDCWD, parts.folder.c_str(), kFolderFlags, 0);
  if (folder_ < 0) fail(errno);
  target_ = std::move(parts.name);
  const bool replacing = target.kind == TargetKind::RegularFile;
  if (replacing && (target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail(EACCES);

  // A replacement starts with the old mode, less any write bits for others (nobody else may
  // write into it before it is complete), and is given the rest below; a new file gets the
  // umask.
  const mode_t creationMode =
      replacing ? (target.status.st_mode & 0777 & ~mode_t{S_IWGRP | S_IWOTH}) : 0666;
  for (int attempt = 0; fd_ < 0; ++attempt) {
    if (attempt == kNameAttempts) fail(EEXIST);
    std::string name = temporaryFileName();
    const CleanupSignalsBlocked blocked;  // created and listed as one step
    fd_ = openRetrying(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                       creationMode);
    if (fd_ >= 0) {
      temporary_ = std::move(name);
      cleanupSlot_ = listTemporary(folder_, temporary_);
    } else if (errno != EEXIST) {
      fail(errno);
    }
  }
  if (replacing) {
    struct stat ours {};
    if (::fstat(fd_, &ours) != 0) fail(errno);
    if (const int refusal = refusalToReplace(folder_, target_, target.status, ours)) {
      fail(refusal);
    }
    if (const int error = takeOverAttributes(fd_, target.status, ours)) fail(error);
  }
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
int nameUnnamed(int fd, const std::string& path);
}  // namespace

void OutputFile::commitUnnamed() {
  int error = nameUnnamed(fd_, target_);
  if (error == EEXIST) {
    // A file of that name came meanwhile: the complete one replaces it, as a temporary would.
    error = linkUnderTemporaryName("/proc/self/fd/" + std::to_string(fd_)) ? 0 : errno;
  }
  if (error != 0) fail(error);
  // A failed close may be the first news of a failed write: the name goes again.
  const int closed = ::close(fd_);
  fd_ = -1;
  unnamed_ = false;
  if (closed != 0) {
    const int closeError = errno;
    ::unlink(target_.c_str());
    fail(closeError);
  }
  target_.clear();
}

bool OutputFile::linkUnderTemporaryName(const std::string& self) {
  const PathParts parts = splitPath(target_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temporary = parts.folder + "/" + temporaryFileName();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(temporary.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      errno = error;
      return false;
    }
    return true;
  }
  errno = EEXIST;
  return false;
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

// Gives the unnamed file open as `fd` the name `path`; the errno of the failure otherwise.
int nameUnnamed(int fd, const std::string& path) {
  if (namingByDescriptor.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return errno;
    namingByDescriptor.store(false, std::memory_order_relaxed);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                          : errno;
}

// A file where there is none yet, in four calls: a file with no name in the folder, the bytes,
// the name (which fails if anything, even a link, has it), the close. False when that is not
// how this path is written, or anything failed: the careful writer then does it its own way
// (and reports the failure), with nothing left of this attempt.
bool writeUnnamed(const std::string& path, std::span<const std::uint8_t> bytes) {
#ifdef O_TMPFILE
  const PathParts parts = splitPath(path);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return false;
  const int fd =
      openRetrying(AT_FDCWD, parts.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < bytes.size() || nameUnnamed(fd, path) != 0) {
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    ::unlink(path.c_str());  // a failed close may be the first news of a failed write
    return false;
  }
  return true;
#else
  static_cast<void>(path);
  static_cast<void>(bytes);
  return false;
#endif
}

}  // namespace

void saveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Only where nothing is there yet: anything else (a file to replace, a link, a device) is for
  // the careful writer, which looks again.
  struct stat status {};
  const bool found = ::lstat(path.c_str(), &status) == 0;
  if (!found && errno == ENOENT && writeUnnamed(path, bytes)) return;
  OutputFile file;
  if (found && S_ISREG(status.st_mode)) {
    file.openTarget({TargetKind::RegularFile, path, status});  // looked at already
  } else {
    file.open(path);
  }
  file.write(bytes);
  file.commit();
}

void saveNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (writeUnnamed(path, bytes)) return;
  saveFile(path, bytes);
}

void saveNewFile(const std::string& path, std::string_view bytes) {
  saveNewFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void saveFile(const std::string& path, std::string_view bytes) {
  saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace halvorin::picturebox
