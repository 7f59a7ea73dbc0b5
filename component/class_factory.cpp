#include "component/class_factory.h"

#include "component/quen_barcode_object.h"
#include "component/server_counts.h"

namespace halvorin::component {
namespace {

using runtime::Guid;
using runtime::Status;
namespace status = runtime::status;

class QuenBarcodeFactory final : public runtime::ClassFactory {
 public:
  Status QueryInterface(const Guid& iid, void** object) noexcept override {
    if (!object) return status::kNullPointer;
    if (iid == runtime::kUnknownInterfaceId || iid == runtime::kClassFactoryInterfaceId) {
      *object = static_cast<runtime::ClassFactory*>(this);
      return status::kOk;
    }
    *object = nullptr;
    return status::kNoInterface;
  }
  // The factory is one static object: its references are not counted, and a host holding it
  // keeps the library loaded only through LockServer.
  std::uint32_t AddRef() noexcept override { return 2; }
  std::uint32_t Release() noexcept override { return 1; }

  Status CreateInstance(runtime::Unknown* outer, const Guid& iid, void** object) noexcept override {
    if (!object) return status::kNullPointer;
    *object = nullptr;
    if (outer) return status::kNoAggregation;
    _quenBarcode* created = newQuenBarcodeObject();
    if (!created) return status::kOutOfMemory;
    const Status found = created->QueryInterface(iid, object);
    created->Release();  // the reference QueryInterface added is the caller's
    return found;
  }

  Status LockServer(bool lock) noexcept override {
    lockServer(lock);
    return status::kOk;
  }
};

}  // namespace

runtime::ClassFactory* quenBarcodeFactory() noexcept {
  static QuenBarcodeFactory factory;
  return &factory;
}

}  // namespace halvorin::component
