#include <span>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/error.h"

namespace halvorin::component {
namespace {

using runtime::Variant;

// The arguments of one late-bound call: required ones must be there, optional ones may be
// left out (missing) or not passed at all, and take their default.
class Arguments {
 public:
  Arguments(std::span<Variant> args, std::size_t required, std::size_t total) : args_(args) {
    if (args.size() < required || args.size() > total) {
      runtime::raise(runtime::RuntimeError::WrongNumberOfArguments);
    }
    for (std::size_t i = 0; i < required; ++i) {
      if (args[i].isMissing()) runtime::raise(runtime::RuntimeError::ArgumentNotOptional);
    }
  }

  runtime::ObjectRef object(std::size_t i) const { return args_[i].toObject(); }
  double real(std::size_t i) const { return args_[i].toDouble(); }
  std::int16_t integer(std::size_t i) const { return args_[i].toInteger(); }
  std::u16string text(std::size_t i) const { return args_[i].toString(); }
  bool flag(std::size_t i, bool fallback) const {
    return i < args_.size() && !args_[i].isMissing() ? args_[i].toBoolean() : fallback;
  }

 private:
  std::span<Variant> args_;
};

}  // namespace

quenBarcodeDispatch::quenBarcodeDispatch() {
  addMethod(u"Code128", kCode128Id, [this](std::span<Variant> args) {
    const Arguments a(args, 3, 4);
    runtime::ObjectRef zObj = a.object(0);
    double zBarH = a.real(1);
    std::u16string BarText = a.text(2);
    return object_.Code128(zObj, zBarH, BarText, a.flag(3, false));
  });
  addMethod(u"Code39", kCode39Id, [this](std::span<Variant> args) {
    const Arguments a(args, 3, 5);
    runtime::ObjectRef zObj = a.object(0);
    double zBarH = a.real(1);
    std::u16string BarText = a.text(2);
    bool zWithCheckSum = a.flag(3, false);
    return object_.Code39(zObj, zBarH, BarText, zWithCheckSum, a.flag(4, false));
  });
  addMethod(u"EAN13", kEAN13Id, [this](std::span<Variant> args) {
    const Arguments a(args, 3, 4);
    runtime::ObjectRef zObj = a.object(0);
    std::int16_t zBarH = a.integer(1);
    std::u16string BarText = a.text(2);
    return object_.EAN13(zObj, zBarH, BarText, a.flag(3, false));
  });
  addMethod(u"EAN8", kEAN8Id, [this](std::span<Variant> args) {
    const Arguments a(args, 3, 4);
    runtime::ObjectRef zObj = a.object(0);
    std::int16_t zBarH = a.integer(1);
    std::u16string BarText = a.text(2);
    return object_.EAN8(zObj, zBarH, BarText, a.flag(3, false));
  });
  addMethod(u"pdf417", kPdf417Id, [this](std::span<Variant> args) {
    const Arguments a(args, 2, 2);
    runtime::ObjectRef zObj = a.object(0);
    std::u16string BarText = a.text(1);
    return object_.pdf417(zObj, BarText);
  });
}

runtime::ObjectRef createQuenBarcode() { return std::make_shared<quenBarcodeDispatch>(); }

}  // namespace halvorin::component
