#include "picturebox/output_target.h"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace halvorin::picturebox {
namespace {

// As many links as the system itself follows before it answers ELOOP.
constexpr int kMostLinks = 40;

// Links in the process file system (/proc/self/fd/1, where /dev/stdout leads) name open files,
// not places: what they "point to" may be a pipe or a deleted file.
bool isProcessFileSystemLink(const std::string& link) {
  struct statfs folder {};
  return ::statfs(splitPath(link).folder.c_str(), &folder) == 0 &&
         folder.f_type == PROC_SUPER_MAGIC;
}

int readLink(const std::string& link, std::string& contents) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      contents.assign(buffer.data(), static_cast<std::size_t>(n));
      return 0;
    }
    buffer.resize(buffer.size() * 2);  // possibly cut short: try again with more room
  }
}

}  // namespace

PathParts splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

int resolveOutputTarget(const std::string& path, OutputTarget& target) {
  target = OutputTarget{};
  target.path = path;
  for (int links = 0;; ++links) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) return errno;
      target.kind = TargetKind::NewFile;  // the folder is checked when the file is created
      return 0;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.kind = S_ISREG(target.status.st_mode) ? TargetKind::RegularFile : TargetKind::InPlace;
      return 0;
    }
    if (isProcessFileSystemLink(target.path)) {
      target.kind = TargetKind::OpenFile;
      return ::stat(target.path.c_str(), &target.status) == 0 ? 0 : errno;
    }
    if (links == kMostLinks) return ELOOP;
    std::string next;
    if (const int error = readLink(target.path, next)) return error;
    // A relative link is read from the link's own folder.
    if (next.empty() || next[0] != '/') next = splitPath(target.path).folder + "/" + next;
    target.path = std::move(next);
  }
}

}  // namespace halvorin::picturebox
