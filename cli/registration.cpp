#include "cli/registration.h"

#include <cstdio>

#include "halvorin/component/exports.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/registry.h"

namespace halvorin::cli {

int changeRegistration(bool registering, std::ostream& report) {
  const std::string registry = runtime::standardRegistryPath();
  const runtime::Status s = registering ? DllRegisterServer() : DllUnregisterServer();
  if (!runtime::succeeded(s)) {
    // The entry points answer only a status; reading the registry again tells the user why.
    std::string why = "status " + std::to_string(s);
    try {
      (void)runtime::Registry(registry).read();
    } catch (const std::exception& e) {
      why = e.what();
    }
    report << "halvorin: could not " << (registering ? "register" : "unregister") << " "
           << component::kProgId << " in " << registry << ": " << why << '\n';
    return 1;
  }
  report << "halvorin: " << (registering ? "registered " : "unregistered ") << component::kProgId
         << (registering ? " in " : " from ") << registry << '\n';
  return 0;
}

}  // namespace halvorin::cli
