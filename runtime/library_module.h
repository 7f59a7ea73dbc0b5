// The parts of the library that need large libraries of their own (cairo for PDF and EPS,
// zxing-cpp for reading symbols back) are modules of ours beside the library, each with a plain
// C entry point, loaded the first time they are needed: a process that needs none of them
// never maps those libraries.
//
// A module is looked for only in the library's module folder: the folder "halvorin" beside the
// file that holds this code (the shared library, wherever it was installed or moved to), found
// from the address of this code. Never through an environment variable, the current folder or
// the loader's search path. Inside the build tree, the programs that link the library's pieces
// statically (tests, benchmarks) know the build tree's module folder instead.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "halvorin/runtime/error.h"

namespace halvorin::runtime {

// A module that is missing, broken or of another version: kObjectError from the library,
// "A Part of Halvorin Cannot Be Loaded", with `detail` saying which, what it does and why.
class ModuleUnavailable : public Error {
 public:
  explicit ModuleUnavailable(std::string detail);
  const std::string& detail() const noexcept { return detail_; }

 private:
  std::string detail_;
};

// What loading a module gave: its table, or why there is none.
struct LoadedModule {
  const void* table = nullptr;
  std::string failure;  // the detail of ModuleUnavailable
};

// The entry point `entry` of the module `file` in the module folder, loaded for the life of the
// process, or why there is none. `purpose` says what the module does ("PDF and EPS output"),
// for the failure. Throws nothing but std::bad_alloc.
struct ModuleEntry {
  void* symbol = nullptr;
  std::string failure;
};
ModuleEntry findModuleEntry(const char* file, const char* entry, const char* purpose);

// What a module that gave no table for `abi` is said to be.
std::string otherVersionFailure(const char* file, const char* purpose);

// Loads the module `file` and calls its entry point `entry` (const Table* entry(uint32_t abi)),
// which gives its table when it speaks interface `abi`. Callers keep the answer, in a static
// of their own: one load per process, whichever thread asks first.
template <typename Table>
LoadedModule loadLibraryModule(const char* file, const char* entry, std::uint32_t abi,
                               const char* purpose) {
  ModuleEntry found = findModuleEntry(file, entry, purpose);
  if (!found.symbol) return {nullptr, std::move(found.failure)};
  const auto start = reinterpret_cast<const Table* (*)(std::uint32_t)>(found.symbol);
  if (const Table* table = start(abi)) return {table, {}};
  return {nullptr, otherVersionFailure(file, purpose)};
}

// The table of a loaded module, or ModuleUnavailable thrown with its failure.
template <typename Table>
const Table& tableOf(const LoadedModule& loaded) {
  if (!loaded.table) throw ModuleUnavailable(loaded.failure);
  return *static_cast<const Table*>(loaded.table);
}

}  // namespace halvorin::runtime
