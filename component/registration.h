// The registry entries of the library: the class quenBarcode under its GUID as an in-process
// server with threading model Apartment, its programmatic identifier, the type library and the
// dual interface.
#pragma once

#include <string>

#include "halvorin/runtime/registry.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::component {

// The entries, with `libraryPath` as the file that serves the class and holds the type library.
runtime::RegistryEntries registrationEntries(const std::string& libraryPath);

// Whether a key is one that registration writes (whatever the library path).
bool isRegistrationKey(const std::string& key);

}  // namespace halvorin::component
HALVORIN_INTERNAL_END
