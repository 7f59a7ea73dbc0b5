// Type information as data: a type library describes a component's interfaces (their methods,
// dispatch ids, parameters with their types, flags and defaults) and its creatable classes.
// Late-bound objects answer names and ids from it, and hosts read it back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/guid.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// How a parameter passes (a bit set).
enum ParamFlag : std::uint16_t {
  kParamIn = 0x1,
  kParamOut = 0x2,
  kParamReturnValue = 0x8,
  kParamOptional = 0x10,
  kParamHasDefault = 0x20,
};

struct ParamInfo {
  std::u16string_view name;
  VarType type;  // Object for "any late-bound object"; Variant results are Empty
  bool byRef;
  std::uint16_t flags;
  // With kParamHasDefault: the default, a Boolean here (0 False, -1 True).
  std::int32_t defaultValue = 0;

  bool optional() const noexcept { return (flags & kParamOptional) != 0; }
};

struct MethodInfo {
  std::u16string_view name;
  DispId id;
  // The method's place in the interface's call table, counted from 0 over all its slots.
  std::uint16_t slot;
  std::span<const ParamInfo> params;
  ParamInfo result;  // out and return value
};

// Interface flags (a bit set).
enum InterfaceFlag : std::uint16_t {
  kInterfaceHidden = 0x1,
  kInterfaceDual = 0x40,
  kInterfaceNonExtensible = 0x80,
  kInterfaceAutomation = 0x100,  // automation-compatible types only
  kInterfaceDispatchable = 0x1000,
};

struct InterfaceInfo {
  std::u16string_view name;
  Guid iid;
  std::uint16_t flags;
  std::u16string_view base;  // the interface it derives from
  // The slots before the interface's own methods: the base object interface's three, then
  // the dispatch interface's four.
  std::uint16_t inheritedSlots;
  std::span<const MethodInfo> methods;

  const MethodInfo* find(DispId id) const noexcept {
    for (const MethodInfo& m : methods) {
      if (m.id == id) return &m;
    }
    return nullptr;
  }
  const MethodInfo* find(std::u16string_view memberName) const noexcept {
    for (const MethodInfo& m : methods) {
      if (sameMemberName(m.name, memberName)) return &m;
    }
    return nullptr;
  }
};

enum ClassFlag : std::uint16_t { kClassCreatable = 0x2 };

struct ClassInfo {
  std::u16string_view name;
  Guid clsid;
  std::uint16_t flags;
  const InterfaceInfo* defaultInterface;
  const InterfaceInfo* eventInterface;  // null: the class raises no events
};

struct TypeLibraryInfo {
  std::u16string_view name;
  Guid libid;
  std::uint16_t majorVersion;
  std::uint16_t minorVersion;
  std::uint32_t locale;  // 0: language-neutral
  std::u16string_view helpFile;
  std::u16string_view description;
  std::span<const InterfaceInfo* const> interfaces;
  std::span<const ClassInfo> classes;
};

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
