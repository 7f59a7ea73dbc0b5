// The component object model of our runtime: what a host and a component library agree on when
// the host loads the library itself (dlopen) and creates its objects by identifier, without
// linking it. Objects are reference counted interfaces found by GUID; every call across the
// boundary returns a Status and never throws, and a late-bound call that fails hands back the
// error's number, source and description in an ExceptionInfo.
//
// Everything here is declared inline, so a host needs this header and nothing else to call a
// component it loaded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/type_info.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// The outcome of a call across the boundary: 0 for success, 1 for a "no" that is not a
// failure, a negative number for a failure.
using Status = std::int32_t;

namespace status {
inline constexpr Status kOk = 0;
inline constexpr Status kFalse = 1;
inline constexpr Status kNotImplemented = static_cast<Status>(0x80004001u);
inline constexpr Status kNoInterface = static_cast<Status>(0x80004002u);
inline constexpr Status kNullPointer = static_cast<Status>(0x80004003u);
inline constexpr Status kFailure = static_cast<Status>(0x80004005u);
inline constexpr Status kUnexpected = static_cast<Status>(0x8000FFFFu);
inline constexpr Status kOutOfMemory = static_cast<Status>(0x8007000Eu);
inline constexpr Status kInvalidArgument = static_cast<Status>(0x80070057u);
inline constexpr Status kNoAggregation = static_cast<Status>(0x80040110u);
inline constexpr Status kClassNotAvailable = static_cast<Status>(0x80040111u);
inline constexpr Status kMemberNotFound = static_cast<Status>(0x80020003u);
inline constexpr Status kUnknownName = static_cast<Status>(0x80020006u);
inline constexpr Status kException = static_cast<Status>(0x80020009u);
inline constexpr Status kBadIndex = static_cast<Status>(0x8002000Bu);
inline constexpr Status kUnknownLocale = static_cast<Status>(0x8002000Cu);
// Registration could not write or remove the entries of the library's classes.
inline constexpr Status kRegistrationFailed = static_cast<Status>(0x80040201u);
}  // namespace status

inline constexpr bool succeeded(Status s) noexcept { return s >= 0; }

// A failed late-bound call's error, as the callee raised it.
struct ExceptionInfo {
  std::int32_t number = 0;
  std::u16string source;
  std::u16string description;
};

// The base of every interface: asking for another interface of the same object, and counting
// references. A pointer handed out by QueryInterface or CreateInstance carries one reference,
// which its holder gives back with Release.
class Unknown {
 public:
  virtual Status QueryInterface(const Guid& iid, void** object) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~Unknown() = default;
};

// Makes the objects of one class.
class ClassFactory : public Unknown {
 public:
  // `outer` must be null: the objects cannot be part of another one.
  virtual Status CreateInstance(Unknown* outer, const Guid& iid, void** object) noexcept = 0;
  // While locked, the library stays loaded even with no object alive.
  virtual Status LockServer(bool lock) noexcept = 0;

 protected:
  ~ClassFactory() = default;
};

// Late-bound calls: the members of an object by name and by id, described by its type
// information.
class Automation : public Unknown {
 public:
  // 1 when the object offers its type information, else 0.
  virtual Status GetTypeInfoCount(std::uint32_t* count) noexcept = 0;
  virtual Status GetTypeInfo(std::uint32_t index, std::uint32_t locale,
                             const InterfaceInfo** info) noexcept = 0;
  // names[0] is a member name (without regard to case), the others names of its parameters,
  // whose ids are their positions.
  virtual Status GetIDsOfNames(const std::u16string_view* names, std::uint32_t count,
                               std::uint32_t locale, DispId* ids) noexcept = 0;
  // Arguments in their natural order; a Variant::byRef argument passes the caller's own
  // Variant. A raised error gives kException and fills `exception` (when not null).
  virtual Status Invoke(DispId id, Invoke kind, Variant* args, std::uint32_t count, Variant* result,
                        ExceptionInfo* exception) noexcept = 0;

 protected:
  ~Automation() = default;
};

// The ids of the interfaces above.
inline constexpr Guid kUnknownInterfaceId = {
    0xFC27B8E7, 0x3543, 0x4AC7, {0xB7, 0x32, 0x29, 0x9B, 0x69, 0xF2, 0x9B, 0xFD}};
inline constexpr Guid kClassFactoryInterfaceId = {
    0x68B4763E, 0xF3F1, 0x49BA, {0x82, 0x8E, 0x5A, 0x7B, 0x7F, 0x1C, 0x75, 0xCB}};
inline constexpr Guid kAutomationInterfaceId = {
    0x18F5F825, 0x81D2, 0x4A53, {0x8A, 0x00, 0xD5, 0xE1, 0xA1, 0x41, 0xB3, 0x31}};

// The four entry points a component library exports, by these names, as extern "C".
inline constexpr const char* kRegisterServerName = "DllRegisterServer";
inline constexpr const char* kUnregisterServerName = "DllUnregisterServer";
inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowName = "DllCanUnloadNow";
using RegisterServerFunction = Status (*)();
using GetClassObjectFunction = Status (*)(const Guid* classId, const Guid* iid, void** object);
using CanUnloadNowFunction = Status (*)();

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
