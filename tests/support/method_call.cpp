#include "support/method_call.h"

#include <cstring>
#include <vector>

#include "halvorin/component/exports.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/quen_barcode_interface.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/creation.h"
#include "halvorin/runtime/error.h"

namespace halvorin::testing {
namespace {

using runtime::Variant;
namespace status = runtime::status;

// The methods only read what they take by reference: anything else is a fault of its own,
// raised in place of whatever the call raised.
class ReadOnlyArguments {
 public:
  ReadOnlyArguments(const MethodCall& c, const runtime::ObjectRef& zObj)
      : barHeight(c.barHeight),
        eanBarHeight(c.eanBarHeight),
        text(c.text),
        withCheckSum(c.withCheckSum),
        surface(zObj),
        call_(c),
        surface_(zObj) {}
  void requireUnchanged() const {
    if (std::memcmp(&barHeight, &call_.barHeight, sizeof barHeight) != 0 ||
        eanBarHeight != call_.eanBarHeight || text != call_.text ||
        withCheckSum != call_.withCheckSum || surface != surface_) {
      throw runtime::Error(status::kUnexpected, u"arguments",
                           u"an argument passed by reference changed");
    }
  }
  template <typename Call>
  void run(Call&& call) {
    try {
      call();
    } catch (const runtime::Error&) {
      requireUnchanged();
      throw;
    }
    requireUnchanged();
  }

  double barHeight;
  std::int16_t eanBarHeight;
  std::u16string text;
  bool withCheckSum;
  runtime::ObjectRef surface;

 private:
  const MethodCall& call_;
  const runtime::ObjectRef& surface_;
};

void callDirectly(const MethodCall& c, const runtime::ObjectRef& zObj) {
  component::quenBarcode barcode;
  ReadOnlyArguments a(c, zObj);
  a.run([&] {
    switch (c.method) {
      case Method::Code128:
        barcode.Code128(a.surface, a.barHeight, a.text, c.hasCaption);
        return;
      case Method::Code39:
        barcode.Code39(a.surface, a.barHeight, a.text, a.withCheckSum, c.hasCaption);
        return;
      case Method::EAN13:
        barcode.EAN13(a.surface, a.eanBarHeight, a.text, c.hasCaption);
        return;
      case Method::EAN8:
        barcode.EAN8(a.surface, a.eanBarHeight, a.text, c.hasCaption);
        return;
      case Method::PDF417:
        barcode.pdf417(a.surface, a.text);
        return;
    }
  });
}

// The arguments in the type library's order, every optional one given.
std::vector<Variant> lateBoundArguments(const MethodCall& c, const runtime::ObjectRef& surface) {
  switch (c.method) {
    case Method::Code128:
      return {Variant(surface), Variant(c.barHeight), Variant(c.text), Variant(c.hasCaption)};
    case Method::Code39:
      return {Variant(surface), Variant(c.barHeight), Variant(c.text), Variant(c.withCheckSum),
              Variant(c.hasCaption)};
    case Method::EAN13:
    case Method::EAN8:
      return {Variant(surface), Variant(c.eanBarHeight), Variant(c.text), Variant(c.hasCaption)};
    case Method::PDF417:
      return {Variant(surface), Variant(c.text)};
  }
  return {};
}

runtime::ClassFactory* classFactory() {
  void* factory = nullptr;
  const runtime::Status s = DllGetClassObject(&component::kquenBarcodeClassId,
                                              &runtime::kClassFactoryInterfaceId, &factory);
  if (s != status::kOk) throw runtime::Error(s, u"call table", u"DllGetClassObject failed");
  return static_cast<runtime::ClassFactory*>(factory);
}

template <typename Interface>
Interface* createFromFactory(const runtime::Guid& iid) {
  runtime::ClassFactory* factory = classFactory();
  void* object = nullptr;
  const runtime::Status s = factory->CreateInstance(nullptr, iid, &object);
  factory->Release();
  if (s != status::kOk) throw runtime::Error(s, u"call table", u"CreateInstance failed");
  return static_cast<Interface*>(object);
}

// Holds one reference of a call-table object and gives it back, also when the call fails.
struct Released {
  component::_quenBarcode* object;
  ~Released() { object->Release(); }
};

void callThroughTable(const MethodCall& c, const runtime::ObjectRef& zObj) {
  const Released dual{
      createFromFactory<component::_quenBarcode>(component::kquenBarcodeInterfaceId)};
  ReadOnlyArguments a(c, zObj);
  a.run([&] {
    Variant result(1.0);  // a successful call must set it to Empty
    runtime::ExceptionInfo exception;
    runtime::Status s = status::kUnexpected;
    switch (c.method) {
      case Method::Code128:
        s = dual.object->Code128(&a.surface, &a.barHeight, &a.text, c.hasCaption, &result,
                                 &exception);
        break;
      case Method::Code39:
        // A null zWithCheckSum stands for False, as the interface says.
        s = dual.object->Code39(&a.surface, &a.barHeight, &a.text,
                                c.withCheckSum ? &a.withCheckSum : nullptr, c.hasCaption, &result,
                                &exception);
        break;
      case Method::EAN13:
        s = dual.object->EAN13(&a.surface, &a.eanBarHeight, &a.text, c.hasCaption, &result,
                               &exception);
        break;
      case Method::EAN8:
        s = dual.object->EAN8(&a.surface, &a.eanBarHeight, &a.text, c.hasCaption, &result,
                              &exception);
        break;
      case Method::PDF417:
        s = dual.object->pdf417(&a.surface, &a.text, &result, &exception);
        break;
    }
    if (s == status::kException) {
      throw runtime::Error(exception.number, exception.source, exception.description);
    }
    if (s != status::kOk) throw runtime::Error(s, u"call table", u"the call failed");
    if (result.type() != runtime::VarType::Empty) {
      throw runtime::Error(status::kUnexpected, u"call table", u"the result is not Empty");
    }
  });
}

void callLateBound(const runtime::ObjectRef& barcode, const MethodCall& c,
                   const runtime::ObjectRef& surface) {
  std::vector<Variant> args = lateBoundArguments(c, surface);
  const Variant result =
      runtime::invokeByName(barcode, methodName(c.method), runtime::Invoke::Call, args);
  if (result.type() != runtime::VarType::Empty) {
    throw runtime::Error(status::kUnexpected, u"late-bound", u"the result is not Empty");
  }
}

}  // namespace

std::u16string_view methodName(Method method) noexcept {
  switch (method) {
    case Method::Code128:
      return u"Code128";
    case Method::Code39:
      return u"Code39";
    case Method::EAN13:
      return u"EAN13";
    case Method::EAN8:
      return u"EAN8";
    case Method::PDF417:
      return u"pdf417";
  }
  return u"";
}

std::string_view pathName(Path path) noexcept {
  switch (path) {
    case Path::Direct:
      return "direct";
    case Path::LateBound:
      return "late-bound";
    case Path::FactoryLateBound:
      return "factory late-bound";
    case Path::CallTable:
      return "call table";
  }
  return "";
}

void makeCall(Path path, const MethodCall& call, runtime::ObjectRef surface) {
  switch (path) {
    case Path::Direct:
      callDirectly(call, surface);
      return;
    case Path::LateBound:
      callLateBound(component::createQuenBarcode(), call, surface);
      return;
    case Path::FactoryLateBound:
      callLateBound(runtime::wrapAutomation(
                        createFromFactory<runtime::Automation>(runtime::kAutomationInterfaceId)),
                    call, surface);
      return;
    case Path::CallTable:
      callThroughTable(call, surface);
      return;
  }
}

}  // namespace halvorin::testing
