#include "component/quen_barcode_object.h"

#include <atomic>
#include <new>

#include "component/server_counts.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/error.h"

namespace halvorin::component {
namespace {

using runtime::ExceptionInfo;
using runtime::Guid;
using runtime::Status;
using runtime::Variant;
namespace status = runtime::status;

// Runs a call, turning whatever it raises into a status and the error's details.
template <typename Call>
Status guarded(ExceptionInfo* exception, Call&& call) noexcept {
  try {
    call();
    return status::kOk;
  } catch (const runtime::Error& e) {
    if (exception) {
      try {
        *exception = ExceptionInfo{e.number(), e.source(), e.description()};
      } catch (...) {
        return status::kOutOfMemory;
      }
    }
    return status::kException;
  } catch (const std::bad_alloc&) {
    return status::kOutOfMemory;
  } catch (...) {
    return status::kUnexpected;
  }
}

class QuenBarcodeObject final : public _quenBarcode {
 public:
  QuenBarcodeObject() { objectCreated(); }
  ~QuenBarcodeObject() { objectDestroyed(); }
  QuenBarcodeObject(const QuenBarcodeObject&) = delete;
  QuenBarcodeObject& operator=(const QuenBarcodeObject&) = delete;

  Status QueryInterface(const Guid& iid, void** object) noexcept override {
    if (!object) return status::kNullPointer;
    *object = nullptr;
    if (iid == runtime::kUnknownInterfaceId) {
      *object = static_cast<runtime::Unknown*>(this);
    } else if (iid == runtime::kAutomationInterfaceId) {
      *object = static_cast<runtime::Automation*>(this);
    } else if (iid == kquenBarcodeInterfaceId) {
      *object = static_cast<_quenBarcode*>(this);
    } else {
      return status::kNoInterface;
    }
    AddRef();
    return status::kOk;
  }
  std::uint32_t AddRef() noexcept override { return references_.fetch_add(1) + 1; }
  std::uint32_t Release() noexcept override {
    const std::uint32_t left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  Status GetTypeInfoCount(std::uint32_t* count) noexcept override {
    if (!count) return status::kNullPointer;
    *count = 1;
    return status::kOk;
  }
  Status GetTypeInfo(std::uint32_t index, std::uint32_t,
                     const runtime::InterfaceInfo** info) noexcept override {
    if (!info) return status::kNullPointer;
    *info = nullptr;
    if (index != 0) return status::kBadIndex;
    *info = &quenBarcodeInterface();
    return status::kOk;
  }
  Status GetIDsOfNames(const std::u16string_view* names, std::uint32_t count, std::uint32_t,
                       runtime::DispId* ids) noexcept override {
    if (!names || !ids || count == 0) return status::kInvalidArgument;
    const runtime::MethodInfo* method = quenBarcodeInterface().find(names[0]);
    Status result = status::kOk;
    ids[0] = method ? method->id : -1;
    if (!method) result = status::kUnknownName;
    for (std::uint32_t n = 1; n < count; ++n) {
      ids[n] = -1;
      if (method) {
        for (std::size_t p = 0; p < method->params.size(); ++p) {
          if (runtime::sameMemberName(method->params[p].name, names[n])) {
            ids[n] = static_cast<runtime::DispId>(p);
          }
        }
      }
      if (ids[n] == -1) result = status::kUnknownName;
    }
    return result;
  }
  Status Invoke(runtime::DispId id, runtime::Invoke kind, Variant* args, std::uint32_t count,
                Variant* result, ExceptionInfo* exception) noexcept override {
    if (!args && count != 0) return status::kInvalidArgument;
    if (!quenBarcodeInterface().find(id)) return status::kMemberNotFound;
    return guarded(exception, [&] {
      Variant answer = dispatch_.invoke(id, kind, std::span<Variant>(args, count));
      if (result) *result = std::move(answer);
    });
  }

  Status Code128(runtime::ObjectRef* zObj, double* zBarH, std::u16string* BarText, bool HasCaption,
                 Variant* result, ExceptionInfo* exception) noexcept override {
    if (!zObj || !zBarH || !BarText) return status::kNullPointer;
    return guarded(exception,
                   [&] { store(result, object_.Code128(*zObj, *zBarH, *BarText, HasCaption)); });
  }
  Status Code39(runtime::ObjectRef* zObj, double* zBarH, std::u16string* BarText,
                bool* zWithCheckSum, bool HasCaption, Variant* result,
                ExceptionInfo* exception) noexcept override {
    if (!zObj || !zBarH || !BarText) return status::kNullPointer;
    return guarded(exception, [&] {
      bool noCheckSum = false;
      store(result, object_.Code39(*zObj, *zBarH, *BarText,
                                   zWithCheckSum ? *zWithCheckSum : noCheckSum, HasCaption));
    });
  }
  Status EAN13(runtime::ObjectRef* zObj, std::int16_t* zBarH, std::u16string* BarText,
               bool HasCaption, Variant* result, ExceptionInfo* exception) noexcept override {
    if (!zObj || !zBarH || !BarText) return status::kNullPointer;
    return guarded(exception,
                   [&] { store(result, object_.EAN13(*zObj, *zBarH, *BarText, HasCaption)); });
  }
  Status EAN8(runtime::ObjectRef* zObj, std::int16_t* zBarH, std::u16string* BarText,
              bool HasCaption, Variant* result, ExceptionInfo* exception) noexcept override {
    if (!zObj || !zBarH || !BarText) return status::kNullPointer;
    return guarded(exception,
                   [&] { store(result, object_.EAN8(*zObj, *zBarH, *BarText, HasCaption)); });
  }
  Status pdf417(runtime::ObjectRef* zObj, std::u16string* BarText, Variant* result,
                ExceptionInfo* exception) noexcept override {
    if (!zObj || !BarText) return status::kNullPointer;
    return guarded(exception, [&] { store(result, object_.pdf417(*zObj, *BarText)); });
  }

 private:
  static void store(Variant* result, Variant value) {
    if (result) *result = std::move(value);
  }

  std::atomic<std::uint32_t> references_{1};
  quenBarcode object_;
  quenBarcodeDispatch dispatch_;
};

}  // namespace

_quenBarcode* newQuenBarcodeObject() noexcept {
  try {
    return new QuenBarcodeObject;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace halvorin::component
