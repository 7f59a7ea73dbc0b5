// The registry's file on disk, handled so that nobody else can put words into it: the file is
// found through any links, and it and every folder above it must belong to this user or root
// and be writable by their owner only (a folder with the sticky bit, like /tmp, may be
// writable by all, since nobody else can replace what is ours in it); a file that is not a
// regular file, or larger than any registry, is refused before it is read. A new version is
// written as a file with no name (or, where the file system has none, under a random name made
// exclusively), takes over the old file's owner and mode, and is renamed over the file the
// links lead to. Temporaries that a killed process left are removed under the lock.
//
// Everything here raises runtime::Error: 70 for a refusal or a denied permission, 75 for a file
// that cannot be a registry or another access error, 76 for a missing path, 61 for a full disk.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace halvorin::runtime {

// At most this many bytes: far more than any registry, and a bound on what is read.
inline constexpr off_t kLargestRegistry = off_t{64} * 1024 * 1024;

class RegistryFile {
 public:
  // The registry at `path`, found and checked. With `creatingFolders`, missing folders are
  // made (writable by their owner only); without, a missing folder means no registry.
  RegistryFile(std::string path, bool creatingFolders);
  ~RegistryFile();
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  // Holds an exclusive lock on the lock file beside the registry until destroyed.
  void lock();

  // The file's text, or nothing when there is no file.
  std::optional<std::string> read();

  // Puts `text` in place of the file, keeping the owner and mode that read() saw.
  void replace(const std::string& text);

 private:
  void locate(bool creatingFolders);
  void removeStaleTemporaries() const;
  int writeUnnamed(const std::string& text, mode_t mode);
  int writeNamed(const std::string& text, mode_t mode, std::string& name);
  void fill(int fd, const std::string& text);

  std::string path_;                 // as given
  std::string folder_;               // the real folder of the file the path leads to
  std::string name_;                 // its name there
  int folderFd_ = -1;                // that folder, open
  int lockFd_ = -1;                  // the lock file, while locked
  bool absent_ = false;              // no folder: no registry
  std::optional<struct stat> seen_;  // the file read() found
};

}  // namespace halvorin::runtime
