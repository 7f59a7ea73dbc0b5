#include "halvorin/runtime/dispatch_object.h"

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::runtime {

namespace {

char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

std::uint64_t DispatchObject::nameKey(std::u16string_view name) noexcept {
  if (name.empty()) return 0;
  return std::uint64_t{name.size()} << 32 | std::uint64_t{folded(name.front())} << 16 |
         folded(name.back());
}

DispId DispatchObject::memberId(std::u16string_view name) {
  // Names that differ in length, first or last letter are passed over on their keys.
  const std::uint64_t key = nameKey(name);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key && equalsIgnoringAsciiCase(members_[i].name, name)) return members_[i].id;
  }
  raise(RuntimeError::NoSuchMember);
}

std::u16string_view DispatchObject::memberName(DispId id) const { return find(id).name; }

const DispatchObject::Member& DispatchObject::find(DispId id) const {
  if (id >= 0 && id < static_cast<DispId>(byId_.size())) {
    const std::uint16_t slot = byId_[static_cast<std::size_t>(id)];
    if (slot != 0) return members_[slot - 1u];
  }
  for (const Member& m : members_) {
    if (m.id == id) return m;
  }
  raise(RuntimeError::NoSuchMember);
}

Variant DispatchObject::invoke(DispId id, Invoke kind, std::span<Variant> args) {
  const Member& m = find(id);
  if (m.method) {
    if (kind == Invoke::Call || kind == Invoke::Get) return m.method(args);
    raise(RuntimeError::NoSuchMember);
  }
  switch (kind) {
    case Invoke::Get:
    case Invoke::Call:
      if (!m.get) raise(RuntimeError::NoSuchMember);
      expectArguments(args, 0);
      return m.get();
    case Invoke::Put:
      if (!m.put) raise(RuntimeError::NoSuchMember);
      expectArguments(args, 1);
      m.put(args[0]);
      return {};
    case Invoke::PutRef: {
      const Setter& set = m.putRef ? m.putRef : m.put;
      if (!set) raise(RuntimeError::NoSuchMember);
      expectArguments(args, 1);
      set(args[0]);
      return {};
    }
  }
  raise(RuntimeError::NoSuchMember);
}

void DispatchObject::addProperty(std::u16string name, DispId id, Getter get, Setter put,
                                 Setter putRef) {
  add({std::move(name), id, std::move(get), std::move(put), std::move(putRef), {}});
}

void DispatchObject::addMethod(std::u16string name, DispId id, Method method) {
  add({std::move(name), id, {}, {}, {}, std::move(method)});
}

void DispatchObject::addName(std::u16string name, DispId id) {
  add({std::move(name), id, {}, {}, {}, {}});
}

void DispatchObject::add(Member member) {
  keys_.push_back(nameKey(member.name));
  const DispId id = member.id;
  members_.push_back(std::move(member));
  index(id);
}

void DispatchObject::index(DispId id) {
  if (id < 0 || id >= kIndexedIds || members_.size() > 0xFFFF) return;
  const auto at = static_cast<std::size_t>(id);
  if (byId_.size() <= at) byId_.resize(at + 1, 0);
  // The first member registered under an id is the one found, as the search finds it.
  if (byId_[at] == 0) byId_[at] = static_cast<std::uint16_t>(members_.size());
}

void DispatchObject::wrongArgumentCount() { raise(RuntimeError::WrongNumberOfArguments); }

}  // namespace halvorin::runtime
