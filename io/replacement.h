// What a file made to replace an old one may do and must take over from it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace halvorin::picturebox {

// Nobody may write the old file (`name` in the folder open as `folder`, found as `old`), or we
// may not: replacing it would overwrite what its owner made read-only. `ours` is the status of
// the file we made, whose owner is who we are to the file system. Returns 0, or the errno of
// the refusal.
int refusalToReplace(int folder, const std::string& name, const struct stat& old,
                     const struct stat& ours);

// Gives the file open as `fd` (found as `ours`), which is to replace the old one, what the old
// one had:
// - its owner and group where the system lets us (only the superuser may give a file away; a
//   member of the group may give it that group);
// - its permission bits, without set-user-ID, set-group-ID and sticky bits, which are not for
//   new contents; a group that could not be kept gets no more than others had;
// - its access control list, whole (a group that could not be kept gets no more than others
//   had there either), and where it had none, none (not one inherited from the folder);
// - its other extended attributes, where the system lets us set them, except file
//   capabilities ("security.capability"), which are not for new contents either.
// Returns 0, or the errno of the failure: a list that could not be kept refuses the
// replacement, since without it some could read or write what they could not before.
int takeOverAttributes(int fd, int folder, const std::string& name, const struct stat& old,
                       const struct stat& ours);

}  // namespace halvorin::picturebox
