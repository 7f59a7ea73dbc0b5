#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/file_errors.h"
#include "io/output_file.h"
#include "io/output_target.h"

namespace halvorin::picturebox {

void prepareOutputFolder(const std::string& path) {
  if (path.empty()) raiseFileError(ENOENT);
  std::error_code made;
  std::filesystem::create_directories(path, made);
  // What is in the way (a file) shows when the folder is opened.
  if (made && made.value() != EEXIST && made.value() != ENOTDIR) raiseFileError(made.value());
  const int folder = openFolder(AT_FDCWD, path);
  if (folder < 0) raiseFileError(errno);
  struct stat status {};
  const int error = ::fstat(folder, &status) != 0  ? errno
                    : status.st_uid != ::geteuid() ? EACCES
                                                   : 0;
  ::close(folder);
  if (error != 0) raiseFileError(error);
}

}  // namespace halvorin::picturebox
