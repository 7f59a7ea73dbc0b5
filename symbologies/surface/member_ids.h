// The one cache of member ids the library keeps for the objects it draws through: an object
// together with the ids of a fixed list of its members, each looked up by name on its first use,
// so that a drawing loop does not look a name up once per module.
//
// The ids are kept for this thread's next use of the same object, since a host draws many
// symbols on one surface (an object's ids do not change while it lives). Another object may
// number its members otherwise, so ids are never taken from another object: the object's control
// block is kept with them (not the object), and while it is kept no other object can have it.
// Each use works on a copy of the kept ids, taken when it starts and given back when it ends,
// so that uses may nest (a host's surface that draws on another while it is drawn on).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/error.h"

namespace halvorin::surface {

// kNames: the members, by name; a member is named by its place in the list.
template <const auto& kNames>
class MemberIds {
 public:
  static constexpr std::size_t kCount = std::size(kNames);

  // A null object is accepted here and raises 91 at the first call.
  explicit MemberIds(runtime::ObjectRef object) : object_(std::move(object)) {
    const Kept& kept = keptIds();
    if (kept.areOf(object_)) ids_ = kept.ids;
  }
  ~MemberIds() {
    if (!object_) return;
    Kept& kept = keptIds();
    if (!kept.areOf(object_)) {  // (keeping the same owner again would cost two atomic counts)
      kept.owner = object_;
      kept.object = object_.get();
    }
    kept.ids = ids_;
  }
  MemberIds(const MemberIds&) = delete;
  MemberIds& operator=(const MemberIds&) = delete;

  const runtime::ObjectRef& object() const noexcept { return object_; }

  runtime::Variant invoke(std::size_t member, runtime::Invoke kind,
                          std::span<runtime::Variant> args) {
    const std::optional<runtime::DispId>& known = ids_[member];
    const runtime::DispId id = known ? *known : lookUp(member);
    return object_->invoke(id, kind, args);
  }

 private:
  using Ids = std::array<std::optional<runtime::DispId>, kCount>;

  struct Kept {
    std::weak_ptr<runtime::Dispatch> owner;
    const runtime::Dispatch* object = nullptr;
    Ids ids{};

    bool areOf(const runtime::ObjectRef& o) const noexcept {
      return o && o.get() == object && !owner.owner_before(o) && !o.owner_before(owner);
    }
  };

  // The ids this thread's last use of the list kept.
  static Kept& keptIds() {
    thread_local Kept kept;
    return kept;
  }

  [[gnu::noinline]] runtime::DispId lookUp(std::size_t member) {
    if (!object_) runtime::raise(runtime::RuntimeError::ObjectNotSet);
    std::optional<runtime::DispId>& slot = ids_[member];
    slot = object_->memberId(kNames[member]);
    return *slot;
  }

  runtime::ObjectRef object_;
  Ids ids_{};
};

}  // namespace halvorin::surface
