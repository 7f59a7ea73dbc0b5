// The component registry: where hosts find a class by its programmatic identifier or GUID and
// the library that serves it. It is a plain text file of "key = value" entries, one per line,
// between a header line and an end line that counts them, so a file cut short is recognised:
//
//   halvorin-registry 1
//   CLSID/{...}/InprocServer = /usr/lib/libhalvorin.so.1
//   end 1
//
// Keys are paths of names separated by "/", compared exactly; in values a backslash escapes a
// backslash ("\\"), a line feed ("\n"), a carriage return ("\r") or a tab ("\t"). The file is
// $HALVORIN_REGISTRY when that is set, else registry under $XDG_CONFIG_HOME/halvorin (or
// ~/.config/halvorin).
//
// Changes are made under an exclusive lock on a lock file beside the registry (so processes
// changing it at once lose nothing) and written to a temporary file that is renamed into place
// (so an interrupted write leaves the old registry whole). A damaged registry is refused with
// a clear error and never rewritten.
//
// The registry names the library that creation by name loads, so whoever may write it may run
// their code in every host that creates the class. It is therefore refused, for reading and
// writing alike (error 70), when it or any folder above it belongs to somebody other than this
// user or root, or may be written by others than its owner; a folder with the sticky bit (like
// /tmp) may be writable by all, since nobody else can then rename or remove the registry in
// it, but the file itself must still be safe. A registry that is not a regular file (a FIFO, a
// device) or is larger than 64 MB is refused before it is read (error 75). A link to the
// registry is followed, and the file it leads to updated in its folder (a link that leads
// nowhere is refused, 76). The temporary is a file without a name, or where the file system
// has none a new file under a random name, made exclusively and never through a link; the new
// version keeps the old one's mode and, where the system allows it, its owner and group; and
// temporaries a killed process left behind are removed under the lock.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

using RegistryEntries = std::map<std::string, std::string>;

class Registry {
 public:
  // The registry at `path` (not read until needed).
  explicit Registry(std::string path);
  // The registry the environment names (see above).
  static Registry standard();

  const std::string& path() const noexcept { return path_; }

  // All entries; an absent file has none. A damaged file raises error 75 naming the file and
  // the line; an unsafe one is refused as update says.
  RegistryEntries read() const;

  // One entry's value, if there is one.
  std::optional<std::string> value(std::string_view key) const;

  // Reads, changes and writes back under the lock; the change sees the current entries. When
  // it leaves them unchanged, nothing is written. Missing folders are made, writable by their
  // owner only. Errors raise runtime::Error (75 for a damaged registry or one that cannot be a
  // registry, 70 permission denied or a registry refused as unsafe, 61 disk full, 76 path not
  // found) and leave the file as it was.
  void update(const std::function<void(RegistryEntries&)>& change) const;

 private:
  std::string path_;
};

// The registry file the environment names.
std::string standardRegistryPath();

// The text form of a registry (what update writes), and its reading; parse raises 75 on
// damage, naming `origin` and the line.
std::string formatRegistry(const RegistryEntries& entries);
RegistryEntries parseRegistry(std::string_view text, std::string_view origin);

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
