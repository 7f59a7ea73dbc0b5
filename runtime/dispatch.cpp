#include "halvorin/runtime/dispatch.h"

#include <vector>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::runtime {

std::string_view invokeName(Invoke kind) noexcept {
  switch (kind) {
    case Invoke::Get:
      return "get";
    case Invoke::Put:
      return "put";
    case Invoke::PutRef:
      return "putref";
    case Invoke::Call:
      return "call";
  }
  return "call";
}

bool sameMemberName(std::u16string_view a, std::u16string_view b) noexcept {
  return equalsIgnoringAsciiCase(a, b);
}

Variant invokeByName(const ObjectRef& object, std::u16string_view member, Invoke kind,
                     std::span<Variant> args) {
  if (!object) raise(RuntimeError::ObjectNotSet);
  const DispId id = object->memberId(member);
  return object->invoke(id, kind, args);
}

Variant callMethod(const ObjectRef& object, std::u16string_view member,
                   std::initializer_list<Variant> args) {
  std::vector<Variant> list(args);
  return invokeByName(object, member, Invoke::Call, list);
}

}  // namespace halvorin::runtime
