// Writing a file the careful way, so that output is never lost, half-written or misplaced.
//
// A path is followed through its symbolic links to the file at their end (a dangling link's
// target is created), each link only where the system itself would follow it, which the writer
// learns by asking the system to follow it: where the system refuses, the write is refused with
// 70 "Permission denied", as the system refuses `echo hi >link`, and nothing is written. The
// system refuses, for one, a link that its link protection (fs.protected_symlinks, when on)
// guards: another user's link in a sticky, world-writable folder such as /tmp that belongs to
// neither us nor the folder's owner; and a link beyond a folder we may not search. What is
// found at the end decides how it is written:
// - nothing: where the file system can (O_TMPFILE), the bytes go to a file in the target's
//   folder that has no name yet, and which is given the target's name only when everything was
//   written (should a file of that name have come meanwhile, it is replaced as below, with the
//   same refusals). Such a file leaves nothing behind if the process dies. Elsewhere, as for a
//   regular file:
// - a regular file: the bytes go to a temporary file in the target's folder with a short name
//   (".hv" and 8 letters or digits, so any name the file system allows still fits), which is
//   renamed onto the target only when everything was written and closed. The replacement
//   keeps the old file's owner and group where the system lets us, its permission bits, its
//   access control list (or, where it had none, has none, not even one inherited from the
//   folder) and its other extended attributes where the system lets us set them; a group that
//   could not be kept is given no more than others had, and an access list that could not be
//   copied refuses the write. Set-user-ID, set-group-ID and sticky bits and file capabilities
//   are dropped, since they are not for new contents. Being a new file, it is not linked where
//   the old one had other hard links: those keep the old contents. A new file gets 0666 less
//   the umask. The file is not synced to the disk: the rename is atomic against other
//   programs, not against a power failure.
// - an existing file that is not a regular file (a device, a FIFO): it is opened and written as
//   it is, never replaced. A FIFO blocks until someone reads it, as for any writer.
// - an open file of this process named through the process file system (/dev/stdout,
//   /dev/fd/N): written in place too, appending when that open file is a regular file, so that
//   `-o /dev/stdout >>log` appends and `>new` fills the new file.
//
// An existing regular file that we may not write, or that has no write permission bit at all,
// is refused with 70 "Permission denied" before anything is written, so that even the
// superuser (whom the system lets write anything) does not overwrite a read-only file.
//
// Every write (short writes and interruptions included) and every close is checked. Failures
// raise runtime::Error with the classic file errors: 76 "Path not found", 70 "Permission
// denied", 61 "Disk full", 57 "Device I/O error", or 75 "Path/File access error" for anything
// else (a folder, a loop of links). On any failure, and when an open file is dropped without
// commit(), the temporary is removed and the old file is left as it was.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::picturebox {

struct OutputTarget;

class OutputFile {
 public:
  OutputFile() = default;
  // Drops an uncommitted file: its temporary is removed, the target untouched.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing as described above.
  void open(const std::string& path);
  // Writes all of `bytes`.
  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view bytes);
  // Closes the file and puts it in place.
  void commit();

  // The system's error number (errno) behind the last failure this object raised, 0 if none:
  // for a host that wants to say more than the classic description.
  int systemError() const noexcept { return systemError_; }

 private:
  friend void saveFile(const std::string& path, std::span<const std::uint8_t> bytes);
  // open() for a target already resolved, whose folder it takes over.
  void openTarget(OutputTarget& target);
  // Checks that the file we made may replace the old one and gives it what the old one had:
  // 0, or the errno of the refusal or failure.
  int takeOver(const struct stat& old);
  [[noreturn]] void fail(int systemError);
  void discard() noexcept;
  void commitUnnamed();
  int replaceWithUnnamed();

  int fd_ = -1;
  int folder_ = -1;        // the target's folder, while a temporary or unnamed file is open
  std::string temporary_;  // the temporary's name in that folder, or empty when in place
  std::string target_;     // the target's name in that folder
  bool unnamed_ = false;   // a new file written with no name, named when committed
  int cleanupSlot_ = -1;
  int systemError_ = 0;
};

// Opens, writes and commits `bytes` to `path` in one go. After a file that was new, the next is
// written as saveNewFile writes it, without a look first; after one that was there, the path is
// looked at first (from its folder, which a replacement is then made in), as a file written
// over and over is there each time. Either way each path is written as described above.
void saveFile(const std::string& path, std::span<const std::uint8_t> bytes);
void saveFile(const std::string& path, std::string_view bytes);

// saveFile for a path where nothing is expected yet, as in a batch of new files: the file is
// written with no name and given the path when complete, without a look at the path first (a
// look that waits on every file being made in the same folder), so that many can be written
// into one folder at once. When something is there after all, it goes as saveFile goes.
void saveNewFile(const std::string& path, std::span<const std::uint8_t> bytes);
void saveNewFile(const std::string& path, std::string_view bytes);

// Makes the folder `path` (and the folders it is in) where it is missing, for a batch of files
// written into it by name; an existing one must be the caller's own (its owner is who we are
// to the file system), or it is refused with 70 "Permission denied": a folder that someone
// else made may hold links they planted where our files go, which the kernel's link
// protection does not guard outside a sticky, world-writable folder. Other failures raise the
// file errors above (76 where a file is in the way).
void prepareOutputFolder(const std::string& path);

// Makes SIGHUP, SIGINT, SIGPIPE, SIGTERM and SIGXFSZ remove the temporaries open at the time
// before the process ends by that signal, as it would have without the handler, whatever
// thread the signal lands on: temporaries being made on other threads meanwhile are waited
// for and removed, and no more are made once it has begun. Only signals
// whose action is still the default are taken, so an ignored SIGHUP (under nohup) stays
// ignored. The library never installs this itself: a host that owns its process calls it once.
void installTemporaryFileCleanup();

}  // namespace halvorin::picturebox
HALVORIN_INTERNAL_END
