// Late-bound dispatch: every object the library talks to (the caller's surface, the screen, our
// own component) is reached through this interface, by member name or by member id.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "halvorin/export.h"
#include "halvorin/runtime/variant.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

using DispId = std::int32_t;

// What an operation does with a member: read a property, write it by value, write it by
// reference (an object), or call a method.
enum class Invoke : std::uint8_t { Get, Put, PutRef, Call };

// "get", "put", "putref", "call".
std::string_view invokeName(Invoke kind) noexcept;

class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // The id of a member, found by name without regard to case (ASCII letters); raises 438 when
  // the object has no such member.
  virtual DispId memberId(std::u16string_view name) = 0;

  // Carries out one operation. Arguments come in their natural order; a write passes the new
  // value as its last argument. By-reference arguments may be written back through args.
  virtual Variant invoke(DispId id, Invoke kind, std::span<Variant> args) = 0;
};

// One operation by member name on an object; a null object raises 91.
Variant invokeByName(const ObjectRef& object, std::u16string_view member, Invoke kind,
                     std::span<Variant> args);

inline Variant getProperty(const ObjectRef& object, std::u16string_view member) {
  return invokeByName(object, member, Invoke::Get, {});
}

inline void putProperty(const ObjectRef& object, std::u16string_view member, Variant value) {
  invokeByName(object, member, Invoke::Put, std::span<Variant>(&value, 1));
}

inline void putRefProperty(const ObjectRef& object, std::u16string_view member, ObjectRef value) {
  Variant v(std::move(value));
  invokeByName(object, member, Invoke::PutRef, std::span<Variant>(&v, 1));
}

Variant callMethod(const ObjectRef& object, std::u16string_view member,
                   std::initializer_list<Variant> args = {});

// Compares two member names the way dispatch does: ASCII letters without regard to case.
bool sameMemberName(std::u16string_view a, std::u16string_view b) noexcept;

// The same against a name spelled in lower case, inline: for an object that knows its members.
inline bool sameAsLowerCase(std::u16string_view name, std::u16string_view lower) noexcept {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if ((c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) != lower[i]) return false;
  }
  return true;
}

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
