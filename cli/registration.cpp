#include "cli/registration.h"

#include <algorithm>
#include <cstdio>

#include "component/registration.h"
#include "halvorin/component/exports.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/registry.h"
#include "runtime/error_info.h"

namespace halvorin::cli {
namespace {

// Whether the registry holds any entry of ours; a registry that cannot be read counts as
// holding some, so that the unregistering reports what is wrong with it.
bool holdsRegistration(const std::string& registry) {
  try {
    const runtime::RegistryEntries entries = runtime::Registry(registry).read();
    return std::any_of(entries.begin(), entries.end(),
                       [](const auto& entry) { return component::isRegistrationKey(entry.first); });
  } catch (const std::exception&) {
    return true;
  }
}

// Why the entry point failed: the error it left, or what reading the registry says, or at
// least its status.
std::string whyItFailed(runtime::Status s, const std::string& registry) {
  if (const auto error = runtime::takeErrorInfo()) return error->what();
  try {
    (void)runtime::Registry(registry).read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "status " + std::to_string(s);
}

}  // namespace

int changeRegistration(bool registering, std::ostream& report) {
  const std::string registry = runtime::standardRegistryPath();
  const bool wasRegistered = registering || holdsRegistration(registry);
  const runtime::Status s = registering ? DllRegisterServer() : DllUnregisterServer();
  if (!runtime::succeeded(s)) {
    report << "halvorin: could not " << (registering ? "register" : "unregister") << " "
           << component::kProgId << " in " << registry << ": " << whyItFailed(s, registry) << '\n';
    return 1;
  }
  if (!wasRegistered) {
    report << "halvorin: " << component::kProgId << " was not registered in " << registry << '\n';
    return 0;
  }
  report << "halvorin: " << (registering ? "registered " : "unregistered ") << component::kProgId
         << (registering ? " in " : " from ") << registry << '\n';
  return 0;
}

}  // namespace halvorin::cli
