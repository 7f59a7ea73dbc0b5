// The component as a host that loaded it sees it: the exported entry points, the class factory,
// the object's interfaces, late-bound calls by name and id, and the direct call table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "component/bound_arguments.h"
#include "halvorin/component/exports.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/quen_barcode_interface.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/creation.h"
#include "halvorin/runtime/error.h"
#include "support/error_number.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"

namespace halvorin::component {
namespace {

using runtime::Status;
using runtime::Variant;
using testing::errorNumberOf;
using testing::StandInSurface;
using testing::traceOf;
namespace status = runtime::status;

runtime::ClassFactory* factory() {
  void* object = nullptr;
  EXPECT_EQ(DllGetClassObject(&kquenBarcodeClassId, &runtime::kClassFactoryInterfaceId, &object),
            status::kOk);
  return static_cast<runtime::ClassFactory*>(object);
}

template <typename Interface>
Interface* create(const runtime::Guid& iid) {
  void* object = nullptr;
  runtime::ClassFactory* f = factory();
  EXPECT_EQ(f->CreateInstance(nullptr, iid, &object), status::kOk);
  f->Release();
  return static_cast<Interface*>(object);
}

// A late-bound reference over a new object, as a host holds one.
runtime::ObjectRef createLateBound() {
  return runtime::wrapAutomation(create<runtime::Automation>(runtime::kAutomationInterfaceId));
}

TEST(Component, HandsOutItsFactoryOnlyForItsClass) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(&kLibraryId, &runtime::kClassFactoryInterfaceId, &object),
            status::kClassNotAvailable);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(DllGetClassObject(&kquenBarcodeClassId, &kquenBarcodeInterfaceId, &object),
            status::kNoInterface);
  EXPECT_EQ(DllGetClassObject(&kquenBarcodeClassId, &runtime::kClassFactoryInterfaceId, nullptr),
            status::kNullPointer);

  runtime::ClassFactory* f = factory();
  ASSERT_NE(f, nullptr);
  auto* outer = reinterpret_cast<runtime::Unknown*>(f);
  EXPECT_EQ(f->CreateInstance(outer, runtime::kUnknownInterfaceId, &object),
            status::kNoAggregation);
  EXPECT_EQ(f->CreateInstance(nullptr, kLibraryId, &object), status::kNoInterface);
  EXPECT_EQ(object, nullptr);
  f->Release();
}

TEST(Component, CanUnloadOnlyWithNoObjectAndNoLock) {
  ASSERT_EQ(DllCanUnloadNow(), status::kOk);
  auto* object = create<runtime::Unknown>(runtime::kUnknownInterfaceId);
  EXPECT_EQ(DllCanUnloadNow(), status::kFalse);
  // Every interface of the object is the same object, counted together.
  void* dual = nullptr;
  ASSERT_EQ(object->QueryInterface(kquenBarcodeInterfaceId, &dual), status::kOk);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(DllCanUnloadNow(), status::kFalse);
  EXPECT_EQ(static_cast<_quenBarcode*>(dual)->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), status::kOk);

  runtime::ClassFactory* f = factory();
  EXPECT_EQ(f->LockServer(true), status::kOk);
  EXPECT_EQ(DllCanUnloadNow(), status::kFalse);
  EXPECT_EQ(f->LockServer(false), status::kOk);
  EXPECT_EQ(DllCanUnloadNow(), status::kOk);
  EXPECT_EQ(f->LockServer(false), status::kOk);  // an unlock too many is ignored
  EXPECT_EQ(DllCanUnloadNow(), status::kOk);
  f->Release();
}

TEST(Component, OffersItsTypeInformationAndNames) {
  auto* object = create<runtime::Automation>(runtime::kAutomationInterfaceId);
  std::uint32_t count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(&count), status::kOk);
  EXPECT_EQ(count, 1u);
  const runtime::InterfaceInfo* info = nullptr;
  EXPECT_EQ(object->GetTypeInfo(0, 0, &info), status::kOk);
  EXPECT_EQ(info, &quenBarcodeInterface());
  EXPECT_EQ(object->GetTypeInfo(1, 0, &info), status::kBadIndex);

  const std::u16string_view names[] = {u"code39", u"HasCaption", u"zwithchecksum"};
  runtime::DispId ids[3] = {};
  EXPECT_EQ(object->GetIDsOfNames(names, 3, 0, ids), status::kOk);
  EXPECT_THAT(ids, ::testing::ElementsAre(kCode39Id, 4, 3));
  const std::u16string_view unknown[] = {u"Code93"};
  EXPECT_EQ(object->GetIDsOfNames(unknown, 1, 0, ids), status::kUnknownName);
  object->Release();
}

TEST(Component, LateBoundCallsMakeTheSameOperationsAsDirectOnes) {
  const runtime::ObjectRef barcode = createLateBound();
  const auto direct = traceOf([](runtime::ObjectRef surface) {
    double zBarH = 0.5;
    std::u16string text = u"AB12cd";
    quenBarcode().Code128(surface, zBarH, text, true);
  });
  // By name in any case and by id; the optional HasCaption given, left out, or missing.
  const auto byName = traceOf([&](runtime::ObjectRef surface) {
    std::vector<Variant> args{Variant(surface), Variant(0.5), Variant(u"AB12cd"), Variant(true)};
    EXPECT_EQ(runtime::invokeByName(barcode, u"CODE128", runtime::Invoke::Call, args).type(),
              runtime::VarType::Empty);
  });
  const auto byId = traceOf([&](runtime::ObjectRef surface) {
    std::vector<Variant> args{Variant(surface), Variant(0.5), Variant(u"AB12cd"), Variant(true)};
    (void)barcode->invoke(kCode128Id, runtime::Invoke::Call, args);
  });
  EXPECT_EQ(byName, direct);
  EXPECT_EQ(byId, direct);

  const auto withoutCaption = traceOf([](runtime::ObjectRef surface) {
    double zBarH = 0.5;
    std::u16string text = u"AB12cd";
    quenBarcode().Code128(surface, zBarH, text);
  });
  for (const bool leftOut : {true, false}) {
    const auto got = traceOf([&](runtime::ObjectRef surface) {
      std::vector<Variant> args{Variant(surface), Variant(0.5), Variant(u"AB12cd")};
      if (!leftOut) args.push_back(Variant::missing());
      (void)runtime::invokeByName(barcode, u"code128", runtime::Invoke::Call, args);
    });
    EXPECT_EQ(got, withoutCaption) << leftOut;
  }
}

TEST(Component, ByReferenceArgumentsReachTheMethodAsTheCallersOwn) {
  const auto& code39 = *quenBarcodeInterface().find(kCode39Id);
  Variant zObj(runtime::ObjectRef(std::make_shared<StandInSurface>()));
  Variant zBarH(1.0);
  Variant BarText(u"ABC");
  Variant zWithCheckSum(true);
  Variant zBarHAsInteger(std::int16_t{1});
  std::vector<Variant> args{Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText),
                            Variant::byRef(zWithCheckSum)};
  BoundArguments bound(code39, args);
  EXPECT_EQ(&bound.object(0), zObj.valueIf<runtime::ObjectRef>());
  EXPECT_EQ(&bound.real(1), zBarH.valueIf<double>());
  EXPECT_EQ(&bound.text(2), BarText.valueIf<std::u16string>());
  EXPECT_EQ(&bound.flag(3), zWithCheckSum.valueIf<bool>());
  EXPECT_FALSE(bound.flag(4));  // HasCaption left out: its default

  // A reference to a Variant of another type is coerced into a copy, as the runtime does.
  args[1] = Variant::byRef(zBarHAsInteger);
  BoundArguments coerced(code39, args);
  EXPECT_EQ(coerced.real(1), 1.0);
  EXPECT_NE(&coerced.real(1), zBarH.valueIf<double>());
}

TEST(Component, CoercesArgumentsAsTheRuntimeDoes) {
  const runtime::ObjectRef barcode = createLateBound();
  struct Case {
    const char* what;
    Variant zBarH;
    Variant BarText;
    Variant HasCaption;
    int error;
  };
  const std::vector<Case> cases = {
      {"a numeric string for a Double", Variant(u"1.5"), Variant(u"AB"), Variant(false), 0},
      {"an Integer for a Double", Variant(std::int16_t{1}), Variant(u"AB"), Variant(false), 0},
      {"a number for a String", Variant(1.0), Variant(std::int32_t{1234}), Variant(true), 0},
      {"a string for a Boolean", Variant(1.0), Variant(u"AB"), Variant(u"True"), 0},
      {"a word for a Double", Variant(u"tall"), Variant(u"AB"), Variant(false), 13},
      {"an object for a String", Variant(1.0), Variant::nothing(), Variant(false), 13},
      {"Null for a String", Variant(1.0), Variant::null(), Variant(false), 94},
      {"Empty for a Double (0)", Variant(), Variant(u"AB"), Variant(false), 0},
  };
  for (const Case& c : cases) {
    auto surface = std::make_shared<StandInSurface>();
    std::vector<Variant> args{Variant(runtime::ObjectRef(surface)), c.zBarH, c.BarText,
                              c.HasCaption};
    EXPECT_EQ(errorNumberOf([&] {
                (void)runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args);
              }),
              c.error)
        << c.what;
  }
  // What the coercions gave: 1.5 inches is 108 pixels; 1234 is printed as "1234".
  auto surface = std::make_shared<StandInSurface>();
  std::vector<Variant> args{Variant(runtime::ObjectRef(surface)), Variant(u"1.5"),
                            Variant(std::int32_t{1234}), Variant(u"True")};
  (void)runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args);
  EXPECT_EQ(surface->currentY, 108 + 5);
  EXPECT_EQ(surface->printed, std::vector<std::u16string>{u"1234"});
}

TEST(Component, RefusesBadCallsWithClearErrors) {
  const runtime::ObjectRef barcode = createLateBound();
  const runtime::ObjectRef surface = std::make_shared<StandInSurface>();
  const auto call = [&](std::u16string_view name, std::vector<Variant> args) {
    return errorNumberOf(
        [&] { (void)runtime::invokeByName(barcode, name, runtime::Invoke::Call, args); });
  };
  EXPECT_EQ(call(u"Code93", {}), 438);
  EXPECT_EQ(errorNumberOf([&] {
              std::vector<Variant> none;
              (void)barcode->invoke(0x60030009, runtime::Invoke::Call, none);
            }),
            438);
  EXPECT_EQ(call(u"pdf417", {Variant(surface)}), 450);
  EXPECT_EQ(call(u"pdf417", {Variant(surface), Variant(u"A"), Variant(u"B")}), 450);
  EXPECT_EQ(call(u"Code39", {Variant(surface), Variant(1.0), Variant(u"A"), Variant(true),
                             Variant(true), Variant(true)}),
            450);
  EXPECT_EQ(call(u"EAN13", {Variant(surface), Variant::missing(), Variant(u"1")}), 449);
  EXPECT_EQ(call(u"EAN8", {Variant(surface), Variant(100000.0), Variant(u"1234567")}), 6);
}

TEST(Component, ErrorsFromBelowReachTheCallerWhole) {
  const runtime::ObjectRef barcode = createLateBound();
  const runtime::ObjectRef surface = std::make_shared<StandInSurface>();
  std::vector<Variant> args{Variant(surface), Variant(u"")};
  try {
    (void)runtime::invokeByName(barcode, u"pdf417", runtime::Invoke::Call, args);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.source(), u"PDF417");
    EXPECT_EQ(e.description(), u"No Data Found in Bar Text");
  }
}

TEST(Component, TheDirectCallTableReportsErrorsAsStatuses) {
  auto* dual = create<_quenBarcode>(kquenBarcodeInterfaceId);
  runtime::ObjectRef zObj = std::make_shared<StandInSurface>();
  double zBarH = 1;
  std::u16string text = u"AB";
  Variant result(1.0);
  runtime::ExceptionInfo exception;
  EXPECT_EQ(dual->Code128(&zObj, &zBarH, &text, true, &result, &exception), status::kOk);
  EXPECT_EQ(result.type(), runtime::VarType::Empty);

  text = u"A\tB";
  EXPECT_EQ(dual->Code128(&zObj, &zBarH, &text, false, &result, &exception), status::kException);
  EXPECT_EQ(exception.number, 9);
  EXPECT_EQ(exception.description, u"Subscript out of range");

  std::u16string empty;
  EXPECT_EQ(dual->pdf417(&zObj, &empty, &result, &exception), status::kException);
  EXPECT_EQ(exception.source, u"PDF417");
  EXPECT_EQ(dual->pdf417(nullptr, &empty, &result, &exception), status::kNullPointer);
  dual->Release();
}

}  // namespace
}  // namespace halvorin::component
