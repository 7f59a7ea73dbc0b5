// Creating an object by its programmatic identifier, as a host does without linking the library
// that serves it: the identifier is looked up in the component registry, the library loaded
// with dlopen, its class factory asked for an object, and the object handed back as a
// late-bound reference. When the last reference goes, the object is released and the library
// unloaded once it says no object and no lock remains.
#pragma once

#include <string_view>

#include "halvorin/export.h"
#include "halvorin/runtime/component_object.h"
#include "halvorin/runtime/registry.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// A new object of the class registered under `progId` in `registry`. Failures raise error 429
// with a description that says what was missing (the identifier, the class, the library file,
// an entry point) or what the library answered.
ObjectRef createObject(std::string_view progId, const Registry& registry = Registry::standard());

// A late-bound reference over an object's Automation interface, taking over one reference of
// it (released with the returned reference). `keepAlive` is held as long as the reference.
ObjectRef wrapAutomation(Automation* object, std::shared_ptr<void> keepAlive = {});

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
