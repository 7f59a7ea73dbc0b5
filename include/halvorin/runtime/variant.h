// The runtime's Variant: the value type of every late-bound call. It holds one of the types
// below and coerces between them as the platform's runtime does (type mismatch 13, overflow 6,
// invalid use of Null 94).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace halvorin::runtime {

class Dispatch;

// A counted reference to a late-bound object; an empty pointer is the null object ("Nothing").
using ObjectRef = std::shared_ptr<Dispatch>;

enum class VarType : std::uint8_t {
  Empty,
  Null,
  Integer,  // 16-bit signed
  Long,     // 32-bit signed
  Single,   // float
  Double,
  String,   // counted UTF-16
  Boolean,  // True is -1
  Object,
  Missing,  // an optional argument the caller left out
  ByRef,    // a reference to the caller's own Variant (a by-reference argument)
};

// "Empty", "Null", "Integer", "Long", "Single", "Double", "String", "Boolean", "Object",
// "Missing", "ByRef".
std::string_view typeName(VarType type) noexcept;

class Variant {
 public:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct MissingTag {
    bool operator==(const MissingTag&) const = default;
  };

  Variant() = default;
  Variant(std::int16_t v) : value_(v) {}
  Variant(std::int32_t v) : value_(v) {}
  Variant(float v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(std::u16string v) : value_(std::move(v)) {}
  Variant(std::u16string_view v) : value_(std::u16string(v)) {}
  Variant(const char16_t* v) : value_(std::u16string(v)) {}
  Variant(bool v) : value_(v) {}
  Variant(ObjectRef v) : value_(std::move(v)) {}
  Variant(const char*) = delete;  // would silently become a Boolean

  static Variant null() { return Variant(NullTag{}); }
  static Variant missing() { return Variant(MissingTag{}); }
  // The null object reference, typed as an object ("Nothing").
  static Variant nothing() { return Variant(ObjectRef{}); }
  // A by-reference argument: the callee reads (and may write) the caller's own Variant, which
  // must outlive the call.
  static Variant byRef(Variant& target) { return Variant(&target); }

  VarType type() const noexcept { return static_cast<VarType>(value_.index()); }
  bool isMissing() const noexcept { return type() == VarType::Missing; }

  // The value a by-reference Variant refers to (through any chain of references), or this one.
  const Variant& target() const noexcept {
    const Variant* v = this;
    while (v->type() == VarType::ByRef) v = std::get<Variant*>(v->value_);
    return *v;
  }
  Variant& target() noexcept {
    Variant* v = this;
    while (v->type() == VarType::ByRef) v = std::get<Variant*>(v->value_);
    return *v;
  }
  // The held value of type T in the target, for a callee that takes it by reference; null when
  // the target holds another type.
  template <typename T>
  T* valueIf() noexcept {
    return std::get_if<T>(&target().value_);
  }

  // Coercions; each raises the runtime's error where the platform's runtime would. A
  // by-reference Variant coerces the value it refers to.
  std::int16_t toInteger() const;
  std::int32_t toLong() const;
  float toSingle() const;
  double toDouble() const;
  bool toBoolean() const;
  std::u16string toString() const;
  ObjectRef toObject() const;  // an Empty, a Null or a non-object raises type mismatch

  // Direct access to the held value, for a caller that has checked type().
  template <typename T>
  const T& as() const {
    return std::get<T>(value_);
  }

  bool operator==(const Variant& other) const = default;

 private:
  explicit Variant(NullTag t) : value_(t) {}
  explicit Variant(MissingTag t) : value_(t) {}
  explicit Variant(Variant* target) : value_(target) {}

  // The alternatives are in VarType order.
  std::variant<std::monostate, NullTag, std::int16_t, std::int32_t, float, double, std::u16string,
               bool, ObjectRef, MissingTag, Variant*>
      value_;
};

}  // namespace halvorin::runtime
