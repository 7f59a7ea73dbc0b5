#include "halvorin/picturebox/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
int refusalToReplace(int folder, const std::string& name, const struct stat& status) {
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// The old file's owner and group where the system lets us give them (only the superuser may
// give a file away; a member of the group may set the group), then its permission bits.
int takeOverAttributes(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not ours to give: the file stays ours, as when any other program replaces it.
    }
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
#ifdef O_PATH
  constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  folder_ = openRetrying(AT_FDCWD, parts.folder.c_str(), kFolderFlags, 0);
  if (folder_ < 0) fail(errno);
  target_ = std::move(parts.name);
  const bool replacing = target.kind == TargetKind::RegularFile;
  if (replacing) {
    if (const int refusal = refusalToReplace(folder_, target_, target.status)) fail(refusal);
  }

  // A replacement starts private and takes the old mode below; a new file gets the umask.
  const mode_t creationMode = replacing ? 0600 : 0666;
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
    if (const int error = takeOverAttributes(fd_, target.status)) fail(error);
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

void OutputFile::fail(int systemError) {
  systemError_ = systemError;
  discard();
  raiseFileError(systemError);
}

void OutputFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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

void saveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  OutputFile file;
  file.open(path);
  file.write(bytes);
  file.commit();
}

void saveFile(const std::string& path, std::string_view bytes) {
  saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace halvorin::picturebox
