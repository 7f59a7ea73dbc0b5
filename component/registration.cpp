#include "component/registration.h"

#include "halvorin/component/type_library.h"
#include "halvorin/runtime/text.h"

namespace halvorin::component {
namespace {

std::string version() {
  const auto& library = typeLibrary();
  return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

std::string classKey() { return "CLSID/" + runtime::toString(kquenBarcodeClassId); }
std::string progIdKey() { return std::string(kProgId); }
std::string typeLibraryKey() { return "TypeLib/" + runtime::toString(kLibraryId); }
std::string interfaceKey() { return "Interface/" + runtime::toString(kquenBarcodeInterfaceId); }

}  // namespace

runtime::RegistryEntries registrationEntries(const std::string& libraryPath) {
  const std::string clsid = runtime::toString(kquenBarcodeClassId);
  const std::string libid = runtime::toString(kLibraryId);
  const std::string locale = std::to_string(typeLibrary().locale);
  return {
      {classKey(), runtime::toUtf8(quenBarcodeClass().name)},
      {classKey() + "/InprocServer", libraryPath},
      {classKey() + "/InprocServer/ThreadingModel", "Apartment"},
      {classKey() + "/ProgID", std::string(kProgId)},
      {classKey() + "/TypeLib", libid},
      {classKey() + "/Version", version()},
      {progIdKey(), runtime::toUtf8(quenBarcodeClass().name)},
      {progIdKey() + "/CLSID", clsid},
      {typeLibraryKey() + "/" + version(), runtime::toUtf8(typeLibrary().name)},
      {typeLibraryKey() + "/" + version() + "/" + locale + "/library", libraryPath},
      {typeLibraryKey() + "/" + version() + "/FLAGS", "0"},
      {interfaceKey(), runtime::toUtf8(quenBarcodeInterface().name)},
      {interfaceKey() + "/TypeLib", libid},
      {interfaceKey() + "/TypeLib/Version", version()},
  };
}

bool isRegistrationKey(const std::string& key) { return registrationEntries("").contains(key); }

}  // namespace halvorin::component
