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
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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
  // the line.
  RegistryEntries read() const;

  // One entry's value, if there is one.
  std::optional<std::string> value(std::string_view key) const;

  // Reads, changes and writes back under the lock; the change sees the current entries. When
  // it leaves them unchanged, nothing is written. Errors raise runtime::Error (75 for a damaged
  // registry, 70 permission denied, 61 disk full, 76 path not found) and leave the file as it
  // was.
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
