#include "io/file_errors.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {

void raiseFileError(int systemError) {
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

}  // namespace halvorin::picturebox
