// The runtime's Variant: the value type of every late-bound call. It holds one of the types
// below and coerces between them as the platform's runtime does (type mismatch 13, overflow 6,
// invalid use of Null 94).
//
// A Variant is a tag and a union, so that building, moving and dropping one that holds a number
// (what nearly every drawing call passes) costs a few stores and no allocation; only a String and
// an Object have anything to release.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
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

class Variant;

namespace detail {
// The type tag of each type a Variant holds.
template <typename T>
inline constexpr VarType kTypeOf = VarType::Empty;
template <>
inline constexpr VarType kTypeOf<std::int16_t> = VarType::Integer;
template <>
inline constexpr VarType kTypeOf<std::int32_t> = VarType::Long;
template <>
inline constexpr VarType kTypeOf<float> = VarType::Single;
template <>
inline constexpr VarType kTypeOf<double> = VarType::Double;
template <>
inline constexpr VarType kTypeOf<std::u16string> = VarType::String;
template <>
inline constexpr VarType kTypeOf<bool> = VarType::Boolean;
template <>
inline constexpr VarType kTypeOf<ObjectRef> = VarType::Object;
template <>
inline constexpr VarType kTypeOf<Variant*> = VarType::ByRef;
}  // namespace detail

class Variant {
 public:
  // A number is stored as all 8 bytes at once, so that copying it (8 bytes) reads what one
  // store wrote: the processor forwards it without waiting.
  Variant() noexcept { value_.bits = 0; }
  Variant(std::int16_t v) noexcept : type_(VarType::Integer) {
    value_.bits = static_cast<std::uint16_t>(v);
  }
  Variant(std::int32_t v) noexcept : type_(VarType::Long) {
    value_.bits = static_cast<std::uint32_t>(v);
  }
  Variant(float v) noexcept : type_(VarType::Single) {
    value_.bits = std::bit_cast<std::uint32_t>(v);
  }
  Variant(double v) noexcept : type_(VarType::Double) {
    value_.bits = std::bit_cast<std::uint64_t>(v);
  }
  Variant(std::u16string v) noexcept : type_(VarType::String) {
    new (&value_.string) std::u16string(std::move(v));
  }
  Variant(std::u16string_view v) : Variant(std::u16string(v)) {}
  Variant(const char16_t* v) : Variant(std::u16string(v)) {}
  Variant(bool v) noexcept : type_(VarType::Boolean) { value_.bits = v ? 1 : 0; }
  Variant(ObjectRef v) noexcept : type_(VarType::Object) {
    new (&value_.object) ObjectRef(std::move(v));
  }
  Variant(const char*) = delete;  // would silently become a Boolean

  Variant(const Variant& other) : type_(other.type_) {
    if (other.ownsResource()) {
      copyResource(other);
    } else {
      value_.bits = other.value_.bits;
    }
  }
  Variant(Variant&& other) noexcept : type_(other.type_) {
    if (other.ownsResource()) {
      moveResource(std::move(other));
    } else {
      value_.bits = other.value_.bits;
    }
  }
  Variant& operator=(const Variant& other) {
    if (this != &other) {
      Variant copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      release();
      type_ = other.type_;
      if (other.ownsResource()) {
        moveResource(std::move(other));
      } else {
        value_.bits = other.value_.bits;
      }
    }
    return *this;
  }
  ~Variant() { release(); }

  static Variant null() noexcept { return Variant(VarType::Null); }
  static Variant missing() noexcept { return Variant(VarType::Missing); }
  // The null object reference, typed as an object ("Nothing").
  static Variant nothing() noexcept { return Variant(ObjectRef{}); }
  // A by-reference argument: the callee reads (and may write) the caller's own Variant, which
  // must outlive the call.
  static Variant byRef(Variant& target) noexcept {
    Variant v(VarType::ByRef);
    v.value_.bits = reinterpret_cast<std::uintptr_t>(&target);
    return v;
  }

  VarType type() const noexcept { return type_; }
  bool isMissing() const noexcept { return type_ == VarType::Missing; }

  // The value a by-reference Variant refers to (through any chain of references), or this one.
  const Variant& target() const noexcept {
    const Variant* v = this;
    while (v->type_ == VarType::ByRef) v = v->value_.reference;
    return *v;
  }
  Variant& target() noexcept {
    Variant* v = this;
    while (v->type_ == VarType::ByRef) v = v->value_.reference;
    return *v;
  }
  // The held value of type T in the target, for a callee that takes it by reference; null when
  // the target holds another type.
  template <typename T>
  T* valueIf() noexcept {
    Variant& t = target();
    return t.type_ == detail::kTypeOf<T> ? t.slot<T>() : nullptr;
  }

  // Coercions; each raises the runtime's error where the platform's runtime would. A
  // by-reference Variant coerces the value it refers to. The common cases (a value of the type
  // asked for, an Integer as a wider number) are answered inline.
  std::int16_t toInteger() const {
    return type_ == VarType::Integer ? value_.integer : toIntegerSlow();
  }
  std::int32_t toLong() const {
    if (type_ == VarType::Long) return value_.long_;
    if (type_ == VarType::Integer) return value_.integer;
    return toLongSlow();
  }
  float toSingle() const { return type_ == VarType::Single ? value_.single : toSingleSlow(); }
  double toDouble() const {
    if (type_ == VarType::Double) return value_.double_;
    if (type_ == VarType::Integer) return value_.integer;
    if (type_ == VarType::Long) return value_.long_;
    return toDoubleSlow();
  }
  bool toBoolean() const { return type_ == VarType::Boolean ? value_.boolean : toBooleanSlow(); }
  std::u16string toString() const;
  ObjectRef toObject() const;  // an Empty, a Null or a non-object raises type mismatch

  // Direct access to the held value, for a caller that has checked type(); another type raises
  // type mismatch.
  template <typename T>
  const T& as() const {
    if (type_ != detail::kTypeOf<T>) mismatch();
    return *const_cast<Variant*>(this)->slot<T>();
  }

  // The same type and an equal value (a by-reference Variant: the same reference).
  bool operator==(const Variant& other) const noexcept;
  // The same type and the very same bits, for a type without a String or an Object: a callee
  // that worked out what a value means can tell, cheaply, that it is given it again.
  bool sameScalar(const Variant& other) const noexcept {
    return type_ == other.type_ && !ownsResource() && value_.bits == other.value_.bits;
  }

 private:
  explicit Variant(VarType type) noexcept : type_(type) { value_.bits = 0; }

  bool ownsResource() const noexcept {
    return type_ == VarType::String || type_ == VarType::Object;
  }
  void release() noexcept {
    if (ownsResource()) releaseResource();
  }
  void releaseResource() noexcept;
  void copyResource(const Variant& other);
  void moveResource(Variant&& other) noexcept;
  [[noreturn]] static void mismatch();

  std::int16_t toIntegerSlow() const;
  std::int32_t toLongSlow() const;
  float toSingleSlow() const;
  double toDoubleSlow() const;
  bool toBooleanSlow() const;

  template <typename T>
  T* slot() noexcept {
    if constexpr (std::is_same_v<T, std::int16_t>) return &value_.integer;
    if constexpr (std::is_same_v<T, std::int32_t>) return &value_.long_;
    if constexpr (std::is_same_v<T, float>) return &value_.single;
    if constexpr (std::is_same_v<T, double>) return &value_.double_;
    if constexpr (std::is_same_v<T, std::u16string>) return &value_.string;
    if constexpr (std::is_same_v<T, bool>) return &value_.boolean;
    if constexpr (std::is_same_v<T, ObjectRef>) return &value_.object;
    if constexpr (std::is_same_v<T, Variant*>) return &value_.reference;
  }

  // The members are read through the union as the compilers we build with define it; a number
  // written as `bits` reads back as its own member on a little-endian machine.
  static_assert(std::endian::native == std::endian::little);
  union Value {
    Value() noexcept : bits(0) {}
    ~Value() {}
    std::uint64_t bits;  // every alternative without a resource fits in these
    std::int16_t integer;
    std::int32_t long_;
    float single;
    double double_;
    bool boolean;
    Variant* reference;
    std::u16string string;
    ObjectRef object;
  };
  VarType type_ = VarType::Empty;
  Value value_;
};

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
