#include <array>
#include <span>
#include <vector>

#include "component/bound_arguments.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/error.h"

namespace halvorin::component {
namespace {

using runtime::Variant;

// What each method of the interface does with its bound arguments, in call-table order. The
// names, ids, parameter types and defaults come from the type library.
using Thunk = Variant (*)(quenBarcode&, BoundArguments&);

constexpr std::array<Thunk, 5> kThunks{
    [](quenBarcode& o, BoundArguments& a) {
      return o.Code128(a.object(0), a.real(1), a.text(2), a.flag(3));
    },
    [](quenBarcode& o, BoundArguments& a) {
      return o.Code39(a.object(0), a.real(1), a.text(2), a.flag(3), a.flag(4));
    },
    [](quenBarcode& o, BoundArguments& a) {
      return o.EAN13(a.object(0), a.integer(1), a.text(2), a.flag(3));
    },
    [](quenBarcode& o, BoundArguments& a) {
      return o.EAN8(a.object(0), a.integer(1), a.text(2), a.flag(3));
    },
    [](quenBarcode& o, BoundArguments& a) { return o.pdf417(a.object(0), a.text(1)); },
};

}  // namespace

quenBarcodeDispatch::quenBarcodeDispatch() {
  const runtime::InterfaceInfo& info = quenBarcodeInterface();
  static_assert(kThunks.size() == 5);
  for (const runtime::MethodInfo& method : info.methods) {
    const Thunk thunk = kThunks[method.slot - info.inheritedSlots];
    addMethod(std::u16string(method.name), method.id,
              [this, &method, thunk](std::span<Variant> args) {
                BoundArguments bound(method, args);
                return thunk(object_, bound);
              });
  }
}

runtime::ObjectRef createQuenBarcode() { return std::make_shared<quenBarcodeDispatch>(); }

}  // namespace halvorin::component
