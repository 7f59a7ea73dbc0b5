// The library's exported entry points. Nothing thrown may leave them: each answers a status.
#include "halvorin/component/exports.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "component/class_factory.h"
#include "component/registration.h"
#include "component/server_counts.h"
#include "halvorin/component/type_library.h"
#include "runtime/error_info.h"

namespace {

using namespace halvorin;
namespace status = runtime::status;

// The file this code was loaded from, as an absolute path without links.
std::string thisLibraryPath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname) {
    return {};
  }
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved)) return resolved;
  return info.dli_fname;
}

// The status says only that it failed; the error left for the caller says why.
template <typename Change>
runtime::Status changeRegistry(Change&& change) noexcept {
  try {
    runtime::Registry::standard().update(change);
    return status::kOk;
  } catch (const runtime::Error& e) {
    runtime::setErrorInfo(e);
  } catch (...) {
  }
  return status::kRegistrationFailed;
}

}  // namespace

extern "C" {

runtime::Status DllRegisterServer() {
  runtime::clearErrorInfo();
  std::string path;
  try {
    path = thisLibraryPath();
  } catch (...) {
    return status::kOutOfMemory;
  }
  if (path.empty()) return status::kRegistrationFailed;
  return changeRegistry([&](runtime::RegistryEntries& entries) {
    for (auto& [key, value] : component::registrationEntries(path)) entries[key] = value;
  });
}

runtime::Status DllUnregisterServer() {
  runtime::clearErrorInfo();
  return changeRegistry([](runtime::RegistryEntries& entries) {
    std::erase_if(entries,
                  [](const auto& entry) { return component::isRegistrationKey(entry.first); });
  });
}

runtime::Status DllGetClassObject(const runtime::Guid* classId, const runtime::Guid* iid,
                                  void** object) {
  if (!object) return status::kNullPointer;
  *object = nullptr;
  if (!classId || !iid) return status::kInvalidArgument;
  if (*classId != component::kquenBarcodeClassId) return status::kClassNotAvailable;
  return component::quenBarcodeFactory()->QueryInterface(*iid, object);
}

runtime::Status DllCanUnloadNow() {
  return component::canUnloadNow() ? status::kOk : status::kFalse;
}

const HalvorinVersionResource halvorinVersionResource = {
    {1, 0, 0, 2}, {1, 0, 0, 2}, "1.00.0002", "1.00.0002", true, "OLESelfRegister"};
}
