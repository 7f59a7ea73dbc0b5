// Where a careful write of a path lands: the file at the end of the path's symbolic links, as
// the folder that holds it (open) and its name there, and whether it is replaced or written as
// it is.
#pragma once

#include <sys/stat.h>

#include <string>

namespace halvorin::picturebox {

enum class TargetKind {
  NewFile,      // nothing there yet: written to a temporary beside it, renamed into place
  RegularFile,  // an existing regular file: replaced the same way
  InPlace,      // an existing device, FIFO, socket or folder: opened and written as it is
  OpenFile,     // a file descriptor of this process named through the process file system
};

struct OutputTarget {
  OutputTarget() = default;
  ~OutputTarget();
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  TargetKind kind = TargetKind::NewFile;
  int folder = -1;        // the folder that holds the file to write, open for *at calls; owned
  std::string name;       // the file's name in that folder
  struct stat status {};  // what is there, for every kind but NewFile
};

// Opens the folder `path` for *at calls, following its links as the system follows those of
// the folders in a path: a descriptor, or -1 with errno set.
int openFolder(int at, const std::string& path);

// Follows the links of `path` to the file to write, each only where the system itself would
// follow it: a link that the kernel's link protection forbids to follow (another user's, in a
// folder anyone may add to but only an entry's owner may take from, such as /tmp) gives
// EACCES, whatever it leads to. Returns 0, or the system's error number.
int resolveOutputTarget(const std::string& path, OutputTarget& target);

// A path's folder and last name: "a/b/c" gives "a/b" and "c", "c" gives "." and "c", "/c" gives
// "/" and "c"; a path ending in "/" gives an empty name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts splitPath(const std::string& path);

}  // namespace halvorin::picturebox
