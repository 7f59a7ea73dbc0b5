// Where a careful write of a path lands: the file at the end of the path's symbolic links, and
// whether it is replaced or written as it is.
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
  TargetKind kind = TargetKind::NewFile;
  std::string path;       // the file to write, after the links
  struct stat status {};  // what is there, for every kind but NewFile
};

// Follows the links of `path` to the file to write. Returns 0, or the system's error number.
int resolveOutputTarget(const std::string& path, OutputTarget& target);

// A path's folder and last name: "a/b/c" gives "a/b" and "c", "c" gives "." and "c", "/c" gives
// "/" and "c"; a path ending in "/" gives an empty name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts splitPath(const std::string& path);

}  // namespace halvorin::picturebox
