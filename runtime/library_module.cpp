#include "runtime/library_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string_view>
#include <utility>

namespace halvorin::runtime {
namespace {

// The folder of the modules, or nothing when it cannot be told.
std::filesystem::path moduleFolder() {
#ifdef HALVORIN_BUILD_TREE_MODULE_DIR
  // Only the static pieces that tests and benchmarks link inside the build tree: they live
  // beside no installed layout.
  return HALVORIN_BUILD_TREE_MODULE_DIR;
#else
  static const char anchor = 0;  // any address inside the library
  Dl_info info{};
  if (::dladdr(&anchor, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  std::error_code error;
  const std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
  if (error) return {};
  return library.parent_path() / HALVORIN_MODULE_DIR_FROM_LIBRARY;
#endif
}

// dlerror()'s text without the file's name in front, which the failure gives already.
std::string reasonOf(const char* message, const std::string& path) {
  std::string_view reason = message ? message : "unknown error";
  if (reason.starts_with(path) && reason.substr(path.size()).starts_with(": ")) {
    reason.remove_prefix(path.size() + 2);
  }
  return std::string(reason);
}

constexpr const char* kReinstall = ": reinstall Halvorin";

}  // namespace

ModuleUnavailable::ModuleUnavailable(std::string detail)
    : Error(kObjectError, std::u16string(kLibrarySource), u"A Part of Halvorin Cannot Be Loaded"),
      detail_(std::move(detail)) {}

ModuleEntry findModuleEntry(const char* file, const char* entry, const char* purpose) {
  const std::filesystem::path folder = moduleFolder();
  if (folder.empty()) {
    return {nullptr, std::string(purpose) + " is a module of Halvorin (" + file +
                         "), and the folder of the library it lies in cannot be told"};
  }
  const std::string path = (folder / file).string();
  const std::string failed = std::string(purpose) + " takes " + path + ", which ";
  // Every symbol bound now, so that a broken module fails here and not in the middle of a call;
  // never unloaded, since what it loads (cairo's pixman) keeps tables it never frees.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    return {nullptr,
            failed + "cannot be loaded (" + reasonOf(::dlerror(), path) + ")" + kReinstall};
  }
  void* symbol = ::dlsym(handle, entry);
  if (!symbol) {
    return {nullptr, failed + "is not one of Halvorin's (it has no " + entry + ")" + kReinstall};
  }
  return {symbol, {}};
}

std::string otherVersionFailure(const char* file, const char* purpose) {
  return std::string(purpose) + " takes " + (moduleFolder() / file).string() +
         ", which is of another version of Halvorin" + kReinstall;
}

}  // namespace halvorin::runtime
