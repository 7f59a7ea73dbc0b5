// The entry points the library exports for hosts and their component runtime, as extern "C"
// symbols of libhalvorin.so, and its version resource.
#pragma once

#include "halvorin/export.h"
#include "halvorin/runtime/component_object.h"

HALVORIN_PUBLIC_BEGIN
extern "C" {

// Records the class quenBarcode, its programmatic identifier, the type library and the
// interface in the component registry (runtime/registry.h), with this library's path.
// Idempotent. status::kRegistrationFailed when the registry cannot be written, with the error
// that says why left for the caller (runtime/error_info.h).
halvorin::runtime::Status DllRegisterServer();

// Removes exactly the entries DllRegisterServer writes, and nothing else. Idempotent; fails as
// DllRegisterServer does.
halvorin::runtime::Status DllUnregisterServer();

// Hands out the class factory of quenBarcode (classId kquenBarcodeClassId, iid the factory's or
// the base interface's), with one reference.
halvorin::runtime::Status DllGetClassObject(const halvorin::runtime::Guid* classId,
                                            const halvorin::runtime::Guid* iid, void** object);

// kOk when no object and no lock remain, so the library may be unloaded; else kFalse.
halvorin::runtime::Status DllCanUnloadNow();

// The version resource: file and product version, and the marker that the library registers
// itself.
struct HalvorinVersionResource {
  unsigned short fileVersion[4];     // 1, 0, 0, 2
  unsigned short productVersion[4];  // 1, 0, 0, 2
  const char* fileVersionText;       // "1.00.0002"
  const char* productVersionText;    // "1.00.0002"
  bool selfRegistering;              // the "OLESelfRegister" entry
  const char* selfRegisterEntry;     // "OLESelfRegister"
};
extern const HalvorinVersionResource halvorinVersionResource;
}
HALVORIN_PUBLIC_END
