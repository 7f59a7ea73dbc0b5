#include "io/replacement.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace halvorin::picturebox {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";
constexpr std::string_view kCapabilities = "security.capability";

// The kernel's calls that read a file's attributes by its folder and name (since Linux 6.13),
// which the C library may not name yet: the same numbers on these architectures.
#if defined(SYS_listxattrat) && defined(SYS_getxattrat)
constexpr long kListAttributesAt = SYS_listxattrat;
constexpr long kGetAttributeAt = SYS_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__)
constexpr long kListAttributesAt = 465;
constexpr long kGetAttributeAt = 464;
#else
constexpr long kListAttributesAt = -1;
constexpr long kGetAttributeAt = -1;
#endif

// What getxattrat is given: where the value goes and how much room it has.
struct AttributeArguments {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

// Whether those calls work here (an older kernel, or a filter that forbids calls it does not
// know, answers ENOSYS or EPERM): learnt once.
std::atomic<bool> attributesAtWork{kListAttributesAt >= 0};

// The old file's extended attributes, read by its folder and name where the kernel can, else
// through a descriptor of the file, else (a file we may write but not read) by its name in the
// process file system's view of its folder, which takes no permission to read the file.
class OldAttributes {
 public:
  OldAttributes(int folder, const std::string& name) : folder_(folder), name_(name) {}
  ~OldAttributes() {
    if (fd_ >= 0) ::close(fd_);
  }
  OldAttributes(const OldAttributes&) = delete;
  OldAttributes& operator=(const OldAttributes&) = delete;

  // The attributes' names, each ended by a zero byte. Returns 0 or the errno.
  int list(std::vector<char>& names) {
    if (way_ == Way::ByName && attributesAtWork.load(std::memory_order_relaxed)) {
      const int error = read(names, nullptr);
      if (error == ENOENT) return 0;  // gone meanwhile: nothing to keep
      if (error != ENOSYS && error != EPERM) return error;
      attributesAtWork.store(false, std::memory_order_relaxed);
    }
    way_ = Way::ByDescriptor;
    fd_ =
        ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) return read(names, nullptr);
    if (errno == ENOENT) return 0;  // gone meanwhile: nothing to keep
    if (errno != EACCES) return errno;
    way_ = Way::ByProcessFileSystem;
    path_ = "/proc/self/fd/" + std::to_string(folder_) + "/" + name_;
    return read(names, nullptr);
  }

  int get(const char* attribute, std::vector<char>& value) { return read(value, attribute); }

 private:
  enum class Way { ByName, ByDescriptor, ByProcessFileSystem };

  // The list (no attribute) or one attribute's value, with room for what the last answer
  // said, until it fits.
  int read(std::vector<char>& bytes, const char* attribute) {
    for (;;) {
      const ssize_t size = ask(attribute, nullptr, 0);
      if (size < 0) return errno == ENOTSUP || errno == ENODATA ? (bytes.clear(), 0) : errno;
      bytes.resize(static_cast<std::size_t>(size));
      if (size == 0) return 0;
      const ssize_t n = ask(attribute, bytes.data(), bytes.size());
      if (n >= 0) {
        bytes.resize(static_cast<std::size_t>(n));
        return 0;
      }
      if (errno != ERANGE) return errno;  // grown meanwhile: ask again
    }
  }

  ssize_t ask(const char* attribute, char* buffer, std::size_t size) const {
    switch (way_) {
      case Way::ByName:
        if (attribute == nullptr) {
          return ::syscall(kListAttributesAt, folder_, name_.c_str(), AT_SYMLINK_NOFOLLOW, buffer,
                           size);
        } else {
          AttributeArguments arguments{reinterpret_cast<std::uintptr_t>(buffer),
                                       static_cast<std::uint32_t>(size), 0};
          return ::syscall(kGetAttributeAt, folder_, name_.c_str(), AT_SYMLINK_NOFOLLOW, attribute,
                           &arguments, sizeof arguments);
        }
      case Way::ByDescriptor:
        return attribute ? ::fgetxattr(fd_, attribute, buffer, size)
                         : ::flistxattr(fd_, buffer, size);
      case Way::ByProcessFileSystem:
        return attribute ? ::lgetxattr(path_.c_str(), attribute, buffer, size)
                         : ::llistxattr(path_.c_str(), buffer, size);
    }
    return -1;
  }

  int folder_;
  std::string name_;
  Way way_ = Way::ByName;
  int fd_ = -1;
  std::string path_;
};

// Whether the file open as `fd` has an access list: one inherited from its folder's default.
bool hasAccessList(int fd) {
  const ssize_t size = ::flistxattr(fd, nullptr, 0);
  if (size <= 0) return false;
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t n = ::flistxattr(fd, names.data(), names.size());
  for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    if (std::strcmp(names.data() + at, kAccessList) == 0) return true;
  }
  return n < 0;  // could not tell: removed to be sure
}

// A group that is no longer the file's own gets no more than others: of the permission bits.
mode_t narrowedGroup(mode_t mode) { return (mode & ~mode_t{070}) | (mode & (mode & 07) << 3); }

// ... and of an access list as the kernel stores it: a 4-byte version, then 8-byte entries of
// a 2-byte tag, 2-byte permissions and 4-byte id, little-endian.
void narrowGroupEntry(std::vector<char>& list) {
  constexpr std::uint16_t kGroupObj = 0x04, kOther = 0x20;
  const auto field = [&list](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(list[at]) |
                                      static_cast<unsigned char>(list[at + 1]) << 8);
  };
  std::size_t group = 0;
  std::uint16_t other = 0;
  for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
    if (field(at) == kGroupObj) group = at;
    if (field(at) == kOther) other = field(at + 2);
  }
  if (group == 0) return;
  const std::uint16_t permissions = field(group + 2) & other;
  list[group + 2] = static_cast<char>(permissions & 0xFF);
  list[group + 3] = static_cast<char>(permissions >> 8);
}

}  // namespace

int refusalToReplace(int folder, const std::string& name, const struct stat& old,
                     const struct stat& ours) {
  // The mode bits are asked first because the superuser passes every access check. An owner
  // with the write bit needs no asking (what the system could still refuse, a read-only file
  // system or an immutable file, it refuses at the rename as well).
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (old.st_uid == ours.st_uid && (old.st_mode & S_IWUSR) != 0) return 0;
  if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    return errno;
  }
  return 0;
}

int takeOverAttributes(int fd, int folder, const std::string& name, const struct stat& old,
                       const struct stat& ours) {
  bool groupKept = old.st_gid == ours.st_gid;
  bool changed = false;
  if (old.st_uid != ours.st_uid || !groupKept) {
    changed = true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 ||
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
      groupKept = true;
    }
    // Otherwise the file stays ours, as when any other program replaces it.
  }

  OldAttributes attributes(folder, name);
  std::vector<char> names;
  if (const int error = attributes.list(names)) return error;
  std::vector<char> accessList;
  bool hadAccessList = false;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* attribute = names.data() + at;
    if (attribute == kCapabilities) continue;
    const bool isAccessList = std::strcmp(attribute, kAccessList) == 0;
    if (const int error = attributes.get(attribute, isAccessList ? accessList : value)) {
      if (isAccessList) return error;
      continue;  // one we may not read (another user's "trusted." ones): not ours to keep
    }
    if (isAccessList) {
      hadAccessList = true;
      continue;
    }
    // Labels and notes of the old file's where the system lets us set them; what it does not
    // let us set, nobody could read or write by before either.
    static_cast<void>(::fsetxattr(fd, attribute, value.data(), value.size(), 0));
  }

  if (hadAccessList) {
    // The list gives the permission bits too: its owner's, its mask as the group's, others'.
    if (!groupKept) narrowGroupEntry(accessList);
    return ::fsetxattr(fd, kAccessList, accessList.data(), accessList.size(), 0) == 0 ? 0 : errno;
  }
  // A list inherited from the folder's default would let in whom the old file did not.
  if (hasAccessList(fd) && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA) {
    return errno;
  }
  const mode_t mode = groupKept ? old.st_mode & 0777 : narrowedGroup(old.st_mode & 0777);
  if (!changed && (ours.st_mode & 07777) == mode) return 0;
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

}  // namespace halvorin::picturebox
