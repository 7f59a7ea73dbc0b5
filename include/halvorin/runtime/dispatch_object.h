// A base for objects that answer late-bound calls from a table of members: properties with a
// getter and setters, and methods. Names are matched without regard to case; an unknown name,
// or an operation the member does not support, raises 438.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

class DispatchObject : public Dispatch {
 public:
  using Getter = std::function<Variant()>;
  using Setter = std::function<void(const Variant&)>;
  using Method = std::function<Variant(std::span<Variant>)>;

  DispId memberId(std::u16string_view name) override;
  Variant invoke(DispId id, Invoke kind, std::span<Variant> args) override;

  // The name a member was registered with, for messages and traces.
  std::u16string_view memberName(DispId id) const;

 protected:
  // A property; a missing getter or setter makes that operation unsupported. `putRef` receives
  // object writes ("Set x.P = obj"); without it they go to `put`.
  void addProperty(std::u16string name, DispId id, Getter get, Setter put = {}, Setter putRef = {});
  // A method; a get of it calls it too, as the platform's callers may ask either way.
  void addMethod(std::u16string name, DispId id, Method method);

  // A name alone, for an object that answers its calls by overriding invoke.
  void addName(std::u16string name, DispId id);

  // Raises 450 unless exactly `count` arguments were passed.
  static void expectArguments(std::span<Variant> args, std::size_t count) {
    if (args.size() != count) wrongArgumentCount();
  }

 private:
  struct Member {
    std::u16string name;
    DispId id;
    Getter get;
    Setter put;
    Setter putRef;
    Method method;
  };
  [[noreturn]] static void wrongArgumentCount();
  const Member& find(DispId id) const;
  void add(Member member);
  void index(DispId id);
  // A member's name as a key for a first look: its length, first and last letters folded.
  static std::uint64_t nameKey(std::u16string_view name) noexcept;
  std::vector<Member> members_;
  std::vector<std::uint64_t> keys_;  // of members_, in the same order
  // For small ids (the usual case: 1, 2, 3, ...), the member's position plus 1, so that a call
  // finds its member without a search; other ids are searched.
  static constexpr DispId kIndexedIds = 256;
  std::vector<std::uint16_t> byId_;
};

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
