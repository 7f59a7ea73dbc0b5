// The classic file errors of the runtime, for what the file system answered.
#pragma once

namespace halvorin::picturebox {

// Raises 76 "Path not found", 70 "Permission denied", 61 "Disk full", 57 "Device I/O error" or
// 75 "Path/File access error" for the system's error number.
[[noreturn]] void raiseFileError(int systemError);

}  // namespace halvorin::picturebox
