// A value a call was given, kept so that the box can tell cheaply that a later call is given the
// very same again: an Empty, an Integer, a Long, a Single, a Double or a Boolean, compared by its
// type and its bits (0.0 and -0.0 differ). It holds nothing to release or share, and is made from
// nothing else: a String, an Object or a reference never becomes a key, and is never the same as
// one.
#pragma once

#include <optional>

#include "halvorin/runtime/variant.h"

namespace halvorin::picturebox {

class ScalarKey {
 public:
  // The key of `value`, or none when it holds anything but the types above.
  static std::optional<ScalarKey> of(const runtime::Variant& value) noexcept {
    if (!isScalar(value.type())) return std::nullopt;
    return ScalarKey(value);
  }

  bool matches(const runtime::Variant& value) const noexcept {
    // A key holds a scalar, so a value of its type holds one too: the comparison needs no more
    // than the type and the bits.
    using runtime::VarType;
    if (value_.type() == VarType::String || value_.type() == VarType::Object) {
      __builtin_unreachable();
    }
    return value.sameScalar(value_);
  }

 private:
  explicit ScalarKey(const runtime::Variant& value) noexcept : value_(value) {}

  static constexpr bool isScalar(runtime::VarType type) noexcept {
    using runtime::VarType;
    return type == VarType::Empty || type == VarType::Integer || type == VarType::Long ||
           type == VarType::Single || type == VarType::Double || type == VarType::Boolean;
  }

  runtime::Variant value_;  // a scalar only, made by of(), and never changed
};

}  // namespace halvorin::picturebox
