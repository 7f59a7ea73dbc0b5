#include "io/output_target.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace halvorin::picturebox {
namespace {

// As many links as the system itself follows before it answers ELOOP.
constexpr int kMostLinks = 40;

// Links in the process file system (/proc/self/fd/1, where /dev/stdout leads) name open files,
// not places: what they "point to" may be a pipe or a deleted file.
bool isProcessFileSystem(int folder) {
  struct statfs system {};
  return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

int readLink(int folder, const std::string& name, std::string& contents) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      contents.assign(buffer.data(), static_cast<std::size_t>(n));
      return 0;
    }
    buffer.resize(buffer.size() * 2);  // possibly cut short: try again with more room
  }
}

// Whether the system lets us follow the link `name` in `folder`, asked of the system itself by
// following it: the kernel's link protection answers EACCES before it looks any further, and
// so does anything else that forbids us the way (a folder we may not search). A link that
// leads nowhere, or round in a loop, is allowed here: the walk reports that as it meets it.
int refusalToFollow(int folder, const std::string& name) {
  struct stat beyond {};
  if (::fstatat(folder, name.c_str(), &beyond, 0) == 0) return 0;
  return errno == EACCES || errno == EPERM ? EACCES : 0;
}

}  // namespace

OutputTarget::~OutputTarget() {
  if (folder >= 0) ::close(folder);
}

PathParts splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

int openFolder(int at, const std::string& path) {
#ifdef O_PATH
  constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  // Opened as "path/.", so that a link at its end is followed as the system follows the links
  // of a path's folders (its link protection guards only the last link of a path).
  const std::string inside = path + "/.";
  for (;;) {
    const int fd = ::openat(at, inside.c_str(), kFolderFlags);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int resolveOutputTarget(const std::string& path, OutputTarget& target) {
  if (target.folder >= 0) ::close(target.folder);
  target.folder = -1;
  target.kind = TargetKind::NewFile;
  if (path.empty()) return ENOENT;
  PathParts parts = splitPath(path);
  if (parts.name.empty()) return EISDIR;
  target.folder = openFolder(AT_FDCWD, parts.folder);
  if (target.folder < 0) return errno;
  target.name = std::move(parts.name);
  for (int links = 0;; ++links) {
    if (::fstatat(target.folder, target.name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return errno;
      target.kind = TargetKind::NewFile;  // the folder is checked when the file is created
      return 0;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.kind = S_ISREG(target.status.st_mode) ? TargetKind::RegularFile : TargetKind::InPlace;
      return 0;
    }
    if (isProcessFileSystem(target.folder)) {
      target.kind = TargetKind::OpenFile;
      return ::fstatat(target.folder, target.name.c_str(), &target.status, 0) == 0 ? 0 : errno;
    }
    if (links == kMostLinks) return ELOOP;
    if (const int refusal = refusalToFollow(target.folder, target.name)) return refusal;
    std::string next;
    if (const int error = readLink(target.folder, target.name, next)) return error;
    // A relative link is read from the link's own folder.
    PathParts nextParts = splitPath(next);
    if (nextParts.name.empty()) return EISDIR;
    if (nextParts.folder != ".") {
      const int folder = openFolder(next[0] == '/' ? AT_FDCWD : target.folder, nextParts.folder);
      if (folder < 0) return errno;
      ::close(target.folder);
      target.folder = folder;
    }
    target.name = std::move(nextParts.name);
  }
}

}  // namespace halvorin::picturebox
