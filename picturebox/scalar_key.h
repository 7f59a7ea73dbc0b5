// A value a call was given, kept so that the box can tell cheaply that a later call is given the
// very same again: the type and the bits of an Empty, an Integer, a Long, a Single, a Double or
// a Boolean. It holds nothing to release or share, and is made from nothing else: a String, an
// Object or a reference never becomes a key, and is never the same as one.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "halvorin/runtime/variant.h"

namespace halvorin::picturebox {

class ScalarKey {
 public:
  // The key of `value`, or none when it holds anything but the types above.
  static std::optional<ScalarKey> of(const runtime::Variant& value) noexcept {
    const std::optional<std::uint64_t> bits = bitsOf(value);
    if (!bits) return std::nullopt;
    return ScalarKey(value.type(), *bits);
  }

  // Whether `value` has this key's type and bits (by bits: 0.0 and -0.0 differ). The types a
  // drawing passes nearly always are tested in turn, each a branch that goes the same way for
  // every module of a run; the others are read by their type.
  bool matches(const runtime::Variant& value) const noexcept {
    using runtime::VarType;
    if (value.type() != type_) return false;
    if (type_ == VarType::Integer) {
      return static_cast<std::uint16_t>(value.as<std::int16_t>()) == bits_;
    }
    if (type_ == VarType::Long)
      return static_cast<std::uint32_t>(value.as<std::int32_t>()) == bits_;
    if (type_ == VarType::Double) return std::bit_cast<std::uint64_t>(value.as<double>()) == bits_;
    return bitsOf(value) == bits_;
  }

  bool operator==(const ScalarKey&) const noexcept = default;

 private:
  ScalarKey(runtime::VarType type, std::uint64_t bits) noexcept : type_(type), bits_(bits) {}

  static std::optional<std::uint64_t> bitsOf(const runtime::Variant& value) noexcept {
    using runtime::VarType;
    switch (value.type()) {
      case VarType::Empty:
        return 0;
      case VarType::Integer:
        return static_cast<std::uint16_t>(value.as<std::int16_t>());
      case VarType::Long:
        return static_cast<std::uint32_t>(value.as<std::int32_t>());
      case VarType::Single:
        return std::bit_cast<std::uint32_t>(value.as<float>());
      case VarType::Double:
        return std::bit_cast<std::uint64_t>(value.as<double>());
      case VarType::Boolean:
        return value.as<bool>() ? 1 : 0;
      default:
        return std::nullopt;
    }
  }

  runtime::VarType type_;
  std::uint64_t bits_;
};

}  // namespace halvorin::picturebox
