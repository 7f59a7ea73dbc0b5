// A host that links nothing of the library: it loads it with dlopen only to register it, then
// creates Halvorin.quenBarcode by its identifier through the component runtime, calls each
// method by name onto a recording surface, and checks when the library may be unloaded. It
// writes what happened on standard output, one line each, for the test that runs it.
//
//   separate_host LIBRARY   (with HALVORIN_REGISTRY naming a scratch registry)
#include <dlfcn.h>

#include <iostream>

#include "component/host_calls.h"
#include "halvorin/runtime/creation.h"

namespace {

using namespace halvorin;
using runtime::Variant;

template <typename F>
F entry(void* library, const char* name) {
  auto* f = reinterpret_cast<F>(::dlsym(library, name));
  if (!f) {
    std::cout << "missing entry point " << name << '\n';
    std::exit(1);
  }
  return f;
}

void callByName(const runtime::ObjectRef& barcode, const testing::HostCall& c,
                runtime::ObjectRef surface) {
  Variant zObj(std::move(surface)), BarText(c.text), zBarH(c.barHeight);
  Variant zBarHInteger(static_cast<std::int16_t>(c.barHeight));
  Variant zWithCheckSum(c.checkSum.value_or(false));
  std::vector<Variant> args{Variant::byRef(zObj)};
  if (c.method == u"pdf417") {
    args.push_back(Variant::byRef(BarText));
  } else {
    args.push_back(Variant::byRef(c.method.rfind(u"EAN", 0) == 0 ? zBarHInteger : zBarH));
    args.push_back(Variant::byRef(BarText));
    if (c.method == u"Code39" && (c.checkSum || c.caption)) {
      args.push_back(c.checkSum ? Variant::byRef(zWithCheckSum) : Variant::missing());
    }
    if (c.caption) args.push_back(Variant(*c.caption));
  }
  (void)runtime::invokeByName(barcode, c.method, runtime::Invoke::Call, args);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: separate_host LIBRARY\n";
    return 2;
  }
  void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::cout << "cannot load " << argv[1] << ": " << ::dlerror() << '\n';
    return 1;
  }
  const auto canUnloadNow = entry<runtime::CanUnloadNowFunction>(library, "DllCanUnloadNow");
  const auto getClassObject = entry<runtime::GetClassObjectFunction>(library, "DllGetClassObject");
  std::cout << "register " << entry<runtime::RegisterServerFunction>(library, "DllRegisterServer")()
            << '\n';
  try {
    {
      const runtime::ObjectRef barcode = runtime::createObject("Halvorin.quenBarcode");
      std::cout << "can unload with an object " << canUnloadNow() << '\n';
      for (const auto& c : testing::hostCalls()) {
        for (const auto& line : testing::recordHostCall(
                 c, [&](runtime::ObjectRef surface) { callByName(barcode, c, surface); })) {
          std::cout << line << '\n';
        }
      }
    }
    std::cout << "can unload after the release " << canUnloadNow() << '\n';

    // The factory's lock keeps the library loaded with no object alive.
    void* factory = nullptr;
    const runtime::Guid clsid = *runtime::parseGuid("{3E6EF00F-B766-43D4-B9C5-21E92B21246B}");
    getClassObject(&clsid, &runtime::kClassFactoryInterfaceId, &factory);
    auto* f = static_cast<runtime::ClassFactory*>(factory);
    f->LockServer(true);
    std::cout << "can unload with a lock " << canUnloadNow() << '\n';
    f->LockServer(false);
    f->Release();
    std::cout << "can unload after the unlock " << canUnloadNow() << '\n';
  } catch (const runtime::Error& e) {
    std::cout << "error " << e.number() << ": " << e.what() << '\n';
  }

  std::cout << "unregister "
            << entry<runtime::RegisterServerFunction>(library, "DllUnregisterServer")() << '\n';
  try {
    (void)runtime::createObject("Halvorin.quenBarcode");
    std::cout << "created after unregistering\n";
  } catch (const runtime::Error& e) {
    std::cout << "after unregistering: error " << e.number() << '\n';
  }
  ::dlclose(library);
  return 0;
}
