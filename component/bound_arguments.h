// The arguments of one late-bound call, bound to a method's parameters as the type library
// describes them: too many or too few raise 450, a required one left out 449; an optional one
// left out (missing, or not passed) takes its default. A by-reference parameter receives the
// caller's own value when the caller passed a reference to a Variant of exactly its type;
// otherwise, and for by-value parameters, a coerced copy (a failed coercion raises 13, 6 or
// 94 as the runtime does).
#pragma once

#include <cassert>
#include <span>
#include <string>
#include <vector>

#include "halvorin/runtime/type_info.h"

namespace halvorin::component {

class BoundArguments {
 public:
  BoundArguments(const runtime::MethodInfo& method, std::span<runtime::Variant> args);

  runtime::ObjectRef& object(std::size_t i) { return value<runtime::ObjectRef>(i); }
  double& real(std::size_t i) { return value<double>(i); }
  std::int16_t& integer(std::size_t i) { return value<std::int16_t>(i); }
  std::u16string& text(std::size_t i) { return value<std::u16string>(i); }
  bool& flag(std::size_t i) { return value<bool>(i); }

 private:
  template <typename T>
  T& value(std::size_t i) {
    assert(i < slots_.size());
    T* bound = slots_[i]->valueIf<T>();
    assert(bound);  // parameter i is of type T: the binding coerced it to that
    return *bound;
  }

  std::vector<runtime::Variant> copies_;
  std::vector<runtime::Variant*> slots_;
};

}  // namespace halvorin::component
