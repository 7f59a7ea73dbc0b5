// The typed lane from the surface facade to the built-in picture box: a symbology draws each
// module with one Line call, which on the box is nearly always the next module of a run (one
// store into a row, module_run.h). When the object a surface draws on is exactly the library's
// own box, the facade hands such a module's values straight to the box's run, which takes them
// as it takes the Line call's arguments, or declines (and the call goes to the box by member id,
// as to any other object). This header is all the facade sees of the box: the run, and how to
// find it behind an object.
#pragma once

#include <atomic>

#include "halvorin/runtime/dispatch.h"
#include "picturebox/module_run.h"

namespace halvorin::picturebox {

// The run of `object` when it is a picture box itself (not a host's object, not a wrapper around
// a box, not a class derived from the box), null otherwise.
using ModuleRunFinder = ModuleRun* (*)(runtime::Dispatch& object) noexcept;

// Set by the first box made: until then no object is a box. (Through a pointer, so that the
// facade needs neither the box's class nor its library to ask.)
inline std::atomic<ModuleRunFinder> moduleRunFinder{nullptr};

inline ModuleRun* moduleRunOf(runtime::Dispatch* object) noexcept {
  const ModuleRunFinder find = moduleRunFinder.load(std::memory_order_acquire);
  return object && find ? find(*object) : nullptr;
}

}  // namespace halvorin::picturebox
