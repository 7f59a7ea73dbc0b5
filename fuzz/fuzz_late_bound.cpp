// Late-bound calls of quenBarcode with Variants of any type and any count: by name (in any case,
// or a name it lacks) and by id, with any kind of operation, through the object
// createQuenBarcode() makes and through the one the exported class factory makes, and straight
// through that object's Invoke with its status. What the binding must do is worked out here from
// the parameter list and the runtime's own coercions: a wrong count raises 450, a missing
// required argument 449, a value its parameter cannot take the coercion's error, in parameter
// order; otherwise the call must make exactly the operations and raise exactly the error of the
// direct call with the coerced values. No argument, by reference or not, may change.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "halvorin/component/exports.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/component/quen_barcode_interface.h"
#include "halvorin/component/type_library.h"
#include "halvorin/runtime/creation.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/recording_object.h"
#include "support/stand_in_surface.h"
#include "support/surface_without.h"

namespace {

using namespace halvorin;
using runtime::Invoke;
using runtime::Variant;
using runtime::VarType;
using testing::Method;

struct Parameter {
  VarType type;
  bool optional;
};

// The parameters of each method, as the type library declares them.
std::vector<Parameter> parametersOf(Method m) {
  const Parameter object{VarType::Object, false};
  const Parameter text{VarType::String, false};
  const Parameter flag{VarType::Boolean, true};
  switch (m) {
    case Method::Code128:
      return {object, {VarType::Double, false}, text, flag};
    case Method::Code39:
      return {object, {VarType::Double, false}, text, flag, flag};
    case Method::EAN13:
    case Method::EAN8:
      return {object, {VarType::Integer, false}, text, flag};
    case Method::PDF417:
      return {object, text};
  }
  return {};
}

// The surface every object argument of one input refers to.
enum class SurfaceKind { StandIn, Without, Nothing, Barcode };

struct Surfaces {
  SurfaceKind kind;
  std::u16string lacking;
  testing::Recording recording;
  runtime::ObjectRef object;  // recorded, or empty

  Surfaces(SurfaceKind k, std::u16string member) : kind(k), lacking(std::move(member)) {
    runtime::ObjectRef inner;
    switch (kind) {
      case SurfaceKind::StandIn:
        inner = std::make_shared<testing::StandInSurface>();
        break;
      case SurfaceKind::Without:
        inner = std::make_shared<testing::SurfaceWithout>(
            std::make_shared<testing::StandInSurface>(), lacking);
        break;
      case SurfaceKind::Nothing:
        break;
      case SurfaceKind::Barcode:  // a late-bound object that is no surface
        inner = component::createQuenBarcode();
        break;
    }
    if (inner) {
      object = std::make_shared<runtime::RecordingObject>(inner, "surface", recording.listener());
    }
  }
};

// Texts that coerce to numbers, Booleans or dates, and some that do not.
std::u16string textArgument(FuzzedDataProvider& in) {
  static const std::u16string kTexts[] = {
      u"1",    u"1.5", u"-2",  u" 3 ",   u"1e3",          u"&H10",    u"True",   u"false", u"",
      u"tall", u"NaN", u"inf", u"1e400", u"400638133393", u"9638507", u"AB12cd", u"CODE39"};
  const auto pick = in.ConsumeIntegral<std::uint8_t>();
  if (pick < 128) return kTexts[pick % std::size(kTexts)];
  return fuzzing::textFor(in, static_cast<Method>(pick % 5));
}

Variant plainArgument(FuzzedDataProvider& in, const Surfaces& surfaces) {
  switch (in.ConsumeIntegralInRange<int>(0, 10)) {
    case 0:
      return Variant();
    case 1:
      return Variant::null();
    case 2:
      return Variant(in.ConsumeIntegral<std::int16_t>());
    case 3:
      return Variant(in.ConsumeIntegral<std::int32_t>());
    case 4:
      return Variant(in.ConsumeFloatingPoint<float>());
    case 5:
      return Variant(in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                                      : in.ConsumeIntegralInRange<int>(-10, 500) / 8.0);
    case 6:
      return Variant(textArgument(in));
    case 7:
      return Variant(in.ConsumeBool());
    case 8:
      return Variant(surfaces.object);
    case 9:
      return Variant::nothing();
    default:
      return Variant::missing();
  }
}

// Two Variants are the same value (NaN equal to NaN, objects by identity).
bool same(const Variant& a, const Variant& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case VarType::Single:
    case VarType::Double: {
      const double x = a.toDouble(), y = b.toDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case VarType::ByRef:
      return &a.target() == &b.target() && same(a.target(), b.target());
    default:
      return a == b;
  }
}

// The binding's outcome worked out from the parameters: an error, or the typed call.
struct Binding {
  std::optional<runtime::Error> error;
  testing::MethodCall call;
  bool surfaceGiven = false;  // the first argument is an object, not Nothing
};

Binding bind(Method method, std::span<Variant> args) {
  const std::vector<Parameter> params = parametersOf(method);
  std::size_t required = 0;
  for (const Parameter& p : params) required += p.optional ? 0 : 1;
  Binding b;
  b.call.method = method;
  try {
    if (args.size() < required || args.size() > params.size()) {
      runtime::raise(runtime::RuntimeError::WrongNumberOfArguments);
    }
    std::vector<std::optional<Variant>> values;
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (i >= args.size() || args[i].target().isMissing()) {
        if (!params[i].optional) runtime::raise(runtime::RuntimeError::ArgumentNotOptional);
        values.emplace_back(Variant(false));
        continue;
      }
      const Variant& v = args[i];
      switch (params[i].type) {
        case VarType::Object:
          values.emplace_back(Variant(v.toObject()));
          break;
        case VarType::Double:
          values.emplace_back(Variant(v.toDouble()));
          break;
        case VarType::Integer:
          values.emplace_back(Variant(v.toInteger()));
          break;
        case VarType::String:
          values.emplace_back(Variant(v.toString()));
          break;
        default:
          values.emplace_back(Variant(v.toBoolean()));
          break;
      }
    }
    // values[0] is the surface; the direct call is made on a fresh one of the same kind.
    b.surfaceGiven = values[0]->as<runtime::ObjectRef>() != nullptr;
    switch (method) {
      case Method::Code128:
        b.call.barHeight = values[1]->toDouble();
        b.call.text = values[2]->toString();
        b.call.hasCaption = values[3]->toBoolean();
        break;
      case Method::Code39:
        b.call.barHeight = values[1]->toDouble();
        b.call.text = values[2]->toString();
        b.call.withCheckSum = values[3]->toBoolean();
        b.call.hasCaption = values[4]->toBoolean();
        break;
      case Method::EAN13:
      case Method::EAN8:
        b.call.eanBarHeight = values[1]->toInteger();
        b.call.text = values[2]->toString();
        b.call.hasCaption = values[3]->toBoolean();
        break;
      case Method::PDF417:
        b.call.text = values[1]->toString();
        break;
    }
  } catch (const runtime::Error& e) {
    b.error = e;
  }
  return b;
}

struct Outcome {
  std::optional<runtime::Error> error;
  std::vector<runtime::Operation> operations;
};

std::string compare(const Outcome& got, const Outcome& want) {
  testing::CallRecord a{got.error, got.operations, false};
  testing::CallRecord b{want.error, want.operations, false};
  return testing::compareRecords(a, b);
}

// The direct call with the bound values, on a fresh surface of the kind the arguments refer to
// (every object argument refers to the same one) or on Nothing.
Outcome direct(const Binding& b, SurfaceKind kind, const std::u16string& lacking) {
  Outcome out;
  if (b.error) {
    out.error = b.error;
    return out;
  }
  Surfaces fresh(b.surfaceGiven ? kind : SurfaceKind::Nothing, lacking);
  try {
    testing::makeCall(testing::Path::Direct, b.call, fresh.object);
  } catch (const runtime::Error& e) {
    out.error = e;
  }
  out.operations = std::move(fresh.recording.operations);
  return out;
}

constexpr const char16_t* kNames[] = {
    u"Code128", u"CODE128", u"code39", u"Code39", u"Ean13", u"EAN13",    u"eAN8",
    u"EAN8",    u"PDF417",  u"pdf417", u"Code93", u"",      u"Code128 ", u"QueryInterface"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // Which member, how it is named, which kind of operation, and through which object.
  const std::size_t nameIndex = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1);
  const std::u16string_view name = kNames[nameIndex];
  const auto kindChoice = in.ConsumeIntegral<std::uint8_t>();
  const Invoke kind = kindChoice < 200 ? Invoke::Call : static_cast<Invoke>(kindChoice % 4);
  const bool byId = in.ConsumeIntegral<std::uint8_t>() < 64;
  const bool throughFactory = in.ConsumeBool();
  const auto surfaceChoice = in.ConsumeIntegralInRange<int>(0, 9);
  const SurfaceKind surfaceKind = surfaceChoice < 6   ? SurfaceKind::StandIn
                                  : surfaceChoice < 8 ? SurfaceKind::Without
                                  : surfaceChoice < 9 ? SurfaceKind::Nothing
                                                      : SurfaceKind::Barcode;
  static const std::u16string kLackable[] = {u"Picture", u"Height",   u"Line",     u"Print",
                                             u"Image",   u"FontName", u"TextWidth"};
  const std::u16string lacking = kLackable[in.ConsumeIntegral<std::uint8_t>() % 7];
  Surfaces surfaces(surfaceKind, lacking);

  // The arguments: any count, any types; some by reference to Variants kept here.
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 7);
  std::deque<Variant> targets;
  std::vector<Variant> args;
  for (std::size_t i = 0; i < count; ++i) {
    Variant v = plainArgument(in, surfaces);
    if (in.ConsumeIntegral<std::uint8_t>() < 64) {
      targets.push_back(std::move(v));
      args.push_back(Variant::byRef(targets.back()));
    } else {
      args.push_back(std::move(v));
    }
  }
  if (std::getenv("HALVORIN_FUZZ_VERBOSE")) {
    std::string line = runtime::toUtf8(name) + " " + std::string(runtime::invokeName(kind)) +
                       (byId ? " by id" : "") + (throughFactory ? " through the factory" : "");
    for (const Variant& a : args) {
      line += " " + std::string(runtime::typeName(a.type()));
      if (a.type() == VarType::ByRef)
        line += ":" + std::string(runtime::typeName(a.target().type()));
    }
    std::fprintf(stderr, "late-bound: %s\n", line.c_str());
  }
  const std::vector<Variant> argsBefore = args;
  const std::deque<Variant> targetsBefore = targets;

  // What must happen.
  const runtime::MethodInfo* member = component::quenBarcodeInterface().find(name);
  Outcome want;
  if (!member || kind == Invoke::Put || kind == Invoke::PutRef) {
    want.error =
        runtime::Error(438, u"Halvorin", u"Object doesn't support this property or method");
  } else {
    const auto method = static_cast<Method>(member->id - component::kCode128Id);
    want = direct(bind(method, args), surfaceKind, lacking);
  }

  // What happens.
  Outcome got;
  std::optional<runtime::Status> status;
  try {
    if (throughFactory) {
      void* object = nullptr;
      runtime::ClassFactory* factory = nullptr;
      DllGetClassObject(&component::kquenBarcodeClassId, &runtime::kClassFactoryInterfaceId,
                        reinterpret_cast<void**>(&factory));
      factory->CreateInstance(nullptr, runtime::kAutomationInterfaceId, &object);
      auto* automation = static_cast<runtime::Automation*>(object);
      if (byId) {
        // Straight through Invoke: a name it lacks has no id, and an unknown id is a status.
        runtime::DispId id = -1;
        const std::u16string_view names[] = {name};
        const runtime::Status found = automation->GetIDsOfNames(names, 1, 0, &id);
        if ((found == runtime::status::kOk) != (member != nullptr)) std::abort();
        Variant result(1.0);
        runtime::ExceptionInfo exception;
        status = automation->Invoke(member ? id : 0x7fff, kind, args.data(),
                                    static_cast<std::uint32_t>(args.size()), &result, &exception);
        if (*status == runtime::status::kException) {
          got.error = runtime::Error(exception.number, exception.source, exception.description);
        } else if (*status == runtime::status::kOk && result.type() != VarType::Empty) {
          std::abort();
        }
        automation->Release();
      } else {
        const runtime::ObjectRef barcode = runtime::wrapAutomation(automation);
        (void)runtime::invokeByName(barcode, name, kind, args);
      }
    } else {
      const runtime::ObjectRef barcode = component::createQuenBarcode();
      if (byId && member) {
        const Variant result = barcode->invoke(member->id, kind, args);
        if (result.type() != VarType::Empty) std::abort();
      } else {
        const Variant result = runtime::invokeByName(barcode, name, kind, args);
        if (result.type() != VarType::Empty) std::abort();
      }
    }
  } catch (const runtime::Error& e) {
    got.error = e;
  }
  got.operations = std::move(surfaces.recording.operations);

  testing::MethodCall described;
  described.text = name;
  const auto fail = [&](std::string_view fault) {
    fuzzing::require(fault, described, "late-bound " + runtime::toUtf8(name));
  };
  if (status && !member) {
    // An id the object does not have is refused as such, before any argument is looked at.
    if (*status != runtime::status::kMemberNotFound) fail("an unknown id was not refused");
  } else if (status && *status != runtime::status::kOk && *status != runtime::status::kException) {
    fail("Invoke gave another status than success or an exception");
  } else {
    fail(compare(got, want));
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!same(args[i], argsBefore[i])) fail("an argument changed");
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!same(targets[i], targetsBefore[i])) fail("a by-reference argument changed");
  }
  return 0;
}
