#include "runtime/registry_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::runtime {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;
// Tries at a free temporary name before giving up; a clash is already most unlikely.
constexpr int kNameAttempts = 16;

[[noreturn]] void raiseRegistryError(std::int32_t number, const std::string& message) {
  throw Error(number, std::u16string(kLibrarySource), fromUtf8(message));
}

// The classic file errors, for what the file system answers about the registry.
[[noreturn]] void raiseFileError(int error, const std::string& what) {
  char text[256];
  // (The C library's strerror_r: safe on any thread, the text in `text` or its own storage.)
  const std::string reason = what + ": " + ::strerror_r(error, text, sizeof text);
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      raiseRegistryError(76, "Path not found: " + reason);
    case EACCES:
    case EPERM:
    case EROFS:
      raiseRegistryError(70, "Permission denied: " + reason);
    case ENOSPC:
    case EDQUOT:
      raiseRegistryError(61, "Disk full: " + reason);
    default:
      raiseRegistryError(75, "Path/File access error: " + reason);
  }
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  raiseRegistryError(70, "Permission denied: the component registry '" + path +
                             "' is refused: " + why + "; it was left as it is");
}

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// This user and root may write what leads to our registry; anybody else could make it name a
// library of their choice, which we would then load.
bool trustedOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

bool writableByOthers(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char here[PATH_MAX];
  if (!::getcwd(here, sizeof here)) raiseFileError(errno, "cannot find the current folder");
  return std::string(here) + "/" + path;
}

// The folder and the last name of an absolute path.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Makes the missing folders of an absolute path, writable by their owner only: 0, or the
// error of the first that could not be made, which says why the folder is missing.
int makeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string prefix = folder.substr(0, end);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    if (end == std::string::npos) return 0;
  }
}

// Every folder from the root down to `real` (links resolved) must belong to this user or
// root and be writable by its owner only, unless it is sticky: nobody else can then rename or
// remove what is ours in it.
void checkFolders(const std::string& real, const std::string& path) {
  std::vector<std::string> folders{"/"};
  for (std::size_t end = real.find('/', 1); !real.empty() && real != "/";
       end = real.find('/', end + 1)) {
    folders.push_back(real.substr(0, end));
    if (end == std::string::npos) break;
  }
  for (const std::string& folder : folders) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
      raiseFileError(errno, "cannot look at the folder '" + folder +
                                "' of the component registry '" + path + "'");
    }
    if (!trustedOwner(status.st_uid)) {
      refuse(path, "its folder '" + folder + "' belongs to user " + std::to_string(status.st_uid) +
                       ", neither this user nor root");
    }
    if (writableByOthers(status.st_mode) && (status.st_mode & S_ISVTX) == 0) {
      refuse(path, "its folder '" + folder + "' may be written by others than its owner (mode " +
                       octal(status.st_mode) + ")");
    }
  }
}

// A file that may hold our registry: looked at before it is opened (a FIFO would hold us up,
// a device be read for ever) and again once open.
void checkFile(const struct stat& status, const std::string& path) {
  if (!S_ISREG(status.st_mode)) {
    raiseRegistryError(75, "Path/File access error: the component registry '" + path + "' is " +
                               kindOf(status.st_mode) + ", not a file; it was not read");
  }
  if (status.st_size > kLargestRegistry) {
    raiseRegistryError(75, "Path/File access error: the component registry '" + path + "' is " +
                               std::to_string(status.st_size) +
                               " bytes, larger than any registry (64 MB); it was not read");
  }
  if (!trustedOwner(status.st_uid)) {
    refuse(path,
           "it belongs to user " + std::to_string(status.st_uid) + ", neither this user nor root");
  }
  if (writableByOthers(status.st_mode)) {
    refuse(path, "it may be written by others than its owner (mode " + octal(status.st_mode) + ")");
  }
}

// A name nobody can guess, for a temporary beside the registry: `<name>.new.<16 hex digits>`.
std::string temporaryName(const std::string& name) {
  static thread_local std::random_device device;
  const std::uint64_t bits = (std::uint64_t{device()} << 32) ^ std::uint64_t{device()};
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(bits));
  return name + ".new." + suffix;
}

int openRetrying(int folder, const char* name, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::openat(folder, name, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

RegistryFile::RegistryFile(std::string path, bool creatingFolders) : path_(std::move(path)) {
  try {
    locate(creatingFolders);
  } catch (...) {
    if (folderFd_ >= 0) ::close(folderFd_);  // no destructor runs for what was never made
    throw;
  }
}

RegistryFile::~RegistryFile() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
  if (folderFd_ >= 0) ::close(folderFd_);
}

void RegistryFile::locate(bool creatingFolders) {
  std::string current = absolutePath(path_);
  for (int links = 0;; ++links) {
    if (links > kMostLinks)
      raiseFileError(ELOOP, "cannot find the component registry '" + path_ + "'");
    auto [folder, name] = splitPath(current);
    if (name.empty() || name == "." || name == "..") {
      raiseFileError(EISDIR, "cannot use the component registry '" + path_ + "'");
    }
    const int madeNot = creatingFolders && links == 0 ? makeFolders(folder) : 0;
    char real[PATH_MAX];
    if (!::realpath(folder.c_str(), real)) {
      const int error = madeNot != 0 && errno == ENOENT ? madeNot : errno;
      if (links > 0 && (error == ENOENT || error == ENOTDIR)) {
        raiseRegistryError(76, "Path not found: the component registry '" + path_ +
                                   "' is a link to '" + current + "', which does not exist");
      }
      if (!creatingFolders && (error == ENOENT || error == ENOTDIR)) {
        absent_ = true;
        return;
      }
      raiseFileError(error, (madeNot != 0 ? "cannot make the folder '" + folder + "'"
                                          : std::string("cannot find the folder")) +
                                " of the component registry '" + path_ + "'");
    }
    checkFolders(real, path_);
    const int fd = openRetrying(AT_FDCWD, real, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
      raiseFileError(errno, "cannot open the folder of the component registry '" + path_ + "'");
    }
    struct stat status {};
    if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      const int error = errno;
      if (error == ENOENT && links == 0) {  // no registry yet
        folder_ = real;
        name_ = name;
        folderFd_ = fd;
        return;
      }
      ::close(fd);
      if (error == ENOENT) {
        raiseRegistryError(76, "Path not found: the component registry '" + path_ +
                                   "' is a link to '" + current + "', which does not exist");
      }
      raiseFileError(error, "cannot look at the component registry '" + path_ + "'");
    }
    if (!S_ISLNK(status.st_mode)) {
      folder_ = real;
      name_ = name;
      folderFd_ = fd;
      // Refused now, before a lock file is made beside something that is no registry.
      checkFile(status, path_);
      return;
    }
    // A link: the registry is the file it leads to, which is updated where it is.
    std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t length = ::readlinkat(fd, name.c_str(), target.data(), target.size());
    const int error = errno;
    ::close(fd);
    if (length < 0) raiseFileError(error, "cannot read the link '" + current + "'");
    if (static_cast<std::size_t>(length) >= target.size()) {
      raiseFileError(ENAMETOOLONG, "cannot read the link '" + current + "'");
    }
    const std::string leadsTo(target.data(), static_cast<std::size_t>(length));
    current =
        !leadsTo.empty() && leadsTo.front() == '/' ? leadsTo : std::string(real) + "/" + leadsTo;
  }
}

void RegistryFile::lock() {
  if (lockFd_ >= 0 || folderFd_ < 0) return;
  const std::string name = name_ + ".lock";
  lockFd_ = openRetrying(folderFd_, name.c_str(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
  if (lockFd_ < 0) raiseFileError(errno, "cannot lock the component registry '" + path_ + "'");
  struct stat status {};
  if (::fstat(lockFd_, &status) != 0) {
    raiseFileError(errno, "cannot lock the component registry '" + path_ + "'");
  }
  if (!S_ISREG(status.st_mode) || !trustedOwner(status.st_uid)) {
    refuse(path_,
           "its lock file '" + folder_ + "/" + name + "' is not a file of this user or root");
  }
  while (::flock(lockFd_, LOCK_EX) != 0) {
    if (errno != EINTR) raiseFileError(errno, "cannot lock the component registry '" + path_ + "'");
  }
  removeStaleTemporaries();
}

std::optional<std::string> RegistryFile::read() {
  seen_.reset();
  if (absent_) return std::nullopt;
  struct stat before {};
  if (::fstatat(folderFd_, name_.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    raiseFileError(errno, "cannot look at the component registry '" + path_ + "'");
  }
  checkFile(before, path_);
  const int fd = openRetrying(folderFd_, name_.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    raiseFileError(errno, "cannot read the component registry '" + path_ + "'");
  }
  std::string text;
  try {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      raiseFileError(errno, "cannot read the component registry '" + path_ + "'");
    }
    checkFile(status, path_);  // what was opened, should it have changed since
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) raiseFileError(errno, "cannot read the component registry '" + path_ + "'");
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (static_cast<off_t>(text.size()) > kLargestRegistry) {
        status.st_size = static_cast<off_t>(text.size());
        checkFile(status, path_);  // it grew while read
      }
    }
    seen_ = status;
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return text;
}

void RegistryFile::removeStaleTemporaries() const {
  // Under the lock no other process is writing one, so every temporary of ours is left over
  // from one that was killed. Only this user's are removed: nobody else's are ours to judge.
  const int fd = ::dup(folderFd_);
  if (fd < 0) return;
  DIR* folder = ::fdopendir(fd);
  if (!folder) {
    ::close(fd);
    return;
  }
  const std::string prefix = name_ + ".new.";
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat status {};
    if (::fstatat(folderFd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if ((S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) && status.st_uid == ::geteuid()) {
      stale.push_back(name);
    }
  }
  ::closedir(folder);
  for (const std::string& name : stale) ::unlinkat(folderFd_, name.c_str(), 0);
}

void RegistryFile::fill(int fd, const std::string& text) {
  if (seen_) {
    // The new version is the old file's: same mode, and its owner where the system lets us
    // give it (root always can).
    if (::fchmod(fd, seen_->st_mode & 0777) != 0) {
      raiseFileError(errno, "cannot write the component registry '" + path_ + "'");
    }
    if ((seen_->st_uid != ::geteuid() || seen_->st_gid != ::getegid()) &&
        ::fchown(fd, seen_->st_uid, seen_->st_gid) != 0) {
      static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), seen_->st_gid));
    }
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseFileError(errno, "cannot write the component registry '" + path_ + "'");
    if (n == 0) raiseFileError(EIO, "cannot write the component registry '" + path_ + "'");
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0)
    raiseFileError(errno, "cannot write the component registry '" + path_ + "'");
}

// Writes the text to a file with no name in the registry's folder, which goes by itself if we
// die, and then names it under a temporary name: the descriptor open on it, or -1 (with
// nothing left behind) when the file system or the system has no such files.
int RegistryFile::writeUnnamed(const std::string& text, mode_t mode) {
#ifdef O_TMPFILE
  const int fd = openRetrying(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  try {
    fill(fd, text);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
#else
  static_cast<void>(text);
  static_cast<void>(mode);
  return -1;
#endif
}

// Writes the text to a new file under a temporary name, made exclusively and never through a
// link: the descriptor, with `name` set to the file's name.
int RegistryFile::writeNamed(const std::string& text, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporaryName(name_);
    const int fd =
        openRetrying(folderFd_, name.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      const int error = errno;
      name.clear();
      raiseFileError(error, "cannot make a temporary file in '" + folder_ +
                                "' for the component registry '" + path_ + "'");
    }
    try {
      fill(fd, text);
    } catch (...) {
      ::close(fd);
      ::unlinkat(folderFd_, name.c_str(), 0);
      name.clear();
      throw;
    }
    return fd;
  }
  name.clear();
  raiseFileError(EEXIST, "cannot make a temporary file in '" + folder_ +
                             "' for the component registry '" + path_ + "'");
}

void RegistryFile::replace(const std::string& text) {
  if (folderFd_ < 0) raiseFileError(ENOENT, "cannot write the component registry '" + path_ + "'");
  const mode_t mode = 0644;  // a new registry's, less the umask; a replacement takes the old one
  std::string temporary;
  int fd = writeUnnamed(text, mode);
  if (fd >= 0) {
    // Named under a temporary name, since a name that exists cannot be linked over; the
    // privileged way first, then through the descriptor's entry in /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts && temporary.empty(); ++attempt) {
      std::string name = temporaryName(name_);
      if (::linkat(fd, "", folderFd_, name.c_str(), AT_EMPTY_PATH) == 0 ||
          ::linkat(AT_FDCWD, self.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary = std::move(name);
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (temporary.empty()) {  // it cannot be named here: the named way, which says why
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) fd = writeNamed(text, mode, temporary);
  // A failed close may be the first news of a failed write.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlinkat(folderFd_, temporary.c_str(), 0);
    raiseFileError(error, "cannot write the component registry '" + path_ + "'");
  }
  if (::renameat(folderFd_, temporary.c_str(), folderFd_, name_.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folderFd_, temporary.c_str(), 0);
    raiseFileError(error, "cannot replace the component registry '" + path_ + "'");
  }
  static_cast<void>(::fsync(folderFd_));  // the new name on disk too, where the system can
}

}  // namespace halvorin::runtime
