#include "halvorin/runtime/creation.h"

#include <dlfcn.h>

#include <memory>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::runtime {
namespace {

constexpr std::int32_t kCannotCreate = 429;

[[noreturn]] void raiseCannotCreate(std::string_view progId, const std::string& why) {
  throw Error(kCannotCreate, std::u16string(kLibrarySource),
              fromUtf8("Cannot create the object '" + std::string(progId) + "': " + why));
}

std::string hex(Status s) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(s));
  return std::string("status &H") + buffer;
}

// A loaded library, unloaded when its last user goes and it agrees.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(void* handle) : handle_(handle) {}
  ~LoadedLibrary() {
    const auto canUnload =
        reinterpret_cast<CanUnloadNowFunction>(::dlsym(handle_, kCanUnloadNowName));
    if (!canUnload || canUnload() == status::kOk) ::dlclose(handle_);
    // Otherwise the library stays: something still lives in it.
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  void* symbol(const char* name) const { return ::dlsym(handle_, name); }

 private:
  void* handle_;
};

// Late-bound calls over an Automation interface: a status becomes the error the callee raised,
// or the runtime error that matches it.
class AutomationClient final : public Dispatch {
 public:
  AutomationClient(Automation* object, std::shared_ptr<void> keepAlive)
      : object_(object), keepAlive_(std::move(keepAlive)) {}
  ~AutomationClient() override { object_->Release(); }
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  DispId memberId(std::u16string_view name) override {
    DispId id = 0;
    const Status s = object_->GetIDsOfNames(&name, 1, 0, &id);
    if (s == status::kUnknownName) raise(RuntimeError::NoSuchMember);
    check(s, {});
    return id;
  }

  Variant invoke(DispId id, Invoke kind, std::span<Variant> args) override {
    Variant result;
    ExceptionInfo exception;
    const Status s = object_->Invoke(id, kind, args.data(), static_cast<std::uint32_t>(args.size()),
                                     &result, &exception);
    check(s, exception);
    return result;
  }

 private:
  static void check(Status s, const ExceptionInfo& exception) {
    if (succeeded(s)) return;
    switch (s) {
      case status::kException:
        throw Error(exception.number, exception.source, exception.description);
      case status::kMemberNotFound:
        raise(RuntimeError::NoSuchMember);
      case status::kOutOfMemory:
        raise(RuntimeError::OutOfMemory);
      default:
        throw Error(5, std::u16string(kLibrarySource),
                    fromUtf8("Invalid procedure call or argument (" + hex(s) + ")"));
    }
  }

  Automation* object_;
  std::shared_ptr<void> keepAlive_;
};

}  // namespace

ObjectRef wrapAutomation(Automation* object, std::shared_ptr<void> keepAlive) {
  if (!object) raise(RuntimeError::ObjectNotSet);
  try {
    return std::make_shared<AutomationClient>(object, std::move(keepAlive));
  } catch (...) {
    object->Release();
    throw;
  }
}

ObjectRef createObject(std::string_view progId, const Registry& registry) {
  const RegistryEntries entries = registry.read();
  const auto entry = [&](const std::string& key) -> const std::string* {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
  };
  const std::string* clsidText = entry(std::string(progId) + "/CLSID");
  if (!clsidText) {
    raiseCannotCreate(progId, "it is not registered in '" + registry.path() + "'");
  }
  const auto clsid = parseGuid(*clsidText);
  if (!clsid) raiseCannotCreate(progId, "its class id '" + *clsidText + "' is malformed");
  const std::string* path = entry("CLSID/" + *clsidText + "/InprocServer");
  if (!path || path->empty()) {
    raiseCannotCreate(progId, "its class " + *clsidText + " names no library");
  }

  void* handle = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    raiseCannotCreate(progId, "its library cannot be loaded: " + std::string(why ? why : *path));
  }
  const auto library = std::make_shared<LoadedLibrary>(handle);
  const auto getClassObject =
      reinterpret_cast<GetClassObjectFunction>(library->symbol(kGetClassObjectName));
  if (!getClassObject) {
    raiseCannotCreate(progId, "its library '" + *path + "' exports no " + kGetClassObjectName);
  }

  void* factoryPointer = nullptr;
  Status s = getClassObject(&*clsid, &kClassFactoryInterfaceId, &factoryPointer);
  if (!succeeded(s) || !factoryPointer) {
    raiseCannotCreate(progId, "its library has no class factory for it (" + hex(s) + ")");
  }
  auto* factory = static_cast<ClassFactory*>(factoryPointer);
  void* objectPointer = nullptr;
  s = factory->CreateInstance(nullptr, kAutomationInterfaceId, &objectPointer);
  factory->Release();
  if (!succeeded(s) || !objectPointer) {
    raiseCannotCreate(progId, "its class factory made no object (" + hex(s) + ")");
  }
  return wrapAutomation(static_cast<Automation*>(objectPointer), library);
}

}  // namespace halvorin::runtime
