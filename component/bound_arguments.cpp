#include "component/bound_arguments.h"

#include "halvorin/runtime/error.h"

namespace halvorin::component {
namespace {

using runtime::Variant;
using runtime::VarType;

Variant coerce(const Variant& v, VarType type) {
  switch (type) {
    case VarType::Object:
      return Variant(v.toObject());
    case VarType::Double:
      return Variant(v.toDouble());
    case VarType::Integer:
      return Variant(v.toInteger());
    case VarType::String:
      return Variant(v.toString());
    case VarType::Boolean:
      return Variant(v.toBoolean());
    default:
      break;
  }
  runtime::raise(runtime::RuntimeError::TypeMismatch);
}

Variant defaultOf(const runtime::ParamInfo& p) { return coerce(Variant(p.defaultValue), p.type); }

}  // namespace

BoundArguments::BoundArguments(const runtime::MethodInfo& method, std::span<Variant> args) {
  const auto& params = method.params;
  std::size_t required = 0;
  for (const auto& p : params) required += p.optional() ? 0 : 1;
  if (args.size() < required || args.size() > params.size()) {
    runtime::raise(runtime::RuntimeError::WrongNumberOfArguments);
  }
  // Copies are made first and never moved afterwards: the slots point into them.
  copies_.resize(params.size());
  slots_.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const auto& p = params[i];
    const bool given = i < args.size() && !args[i].target().isMissing();
    if (!given) {
      if (!p.optional()) runtime::raise(runtime::RuntimeError::ArgumentNotOptional);
      copies_[i] = defaultOf(p);
      slots_[i] = &copies_[i];
    } else if (p.byRef && args[i].type() == VarType::ByRef && args[i].target().type() == p.type) {
      slots_[i] = &args[i].target();
    } else {
      copies_[i] = coerce(args[i], p.type);
      slots_[i] = &copies_[i];
    }
  }
}

}  // namespace halvorin::component
