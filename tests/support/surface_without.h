// A surface that lacks one member: it forwards every other member to an inner object and answers
// the lacking one, as the platform does for a member an object does not have, with error 438
// when its name is looked up.
#pragma once

#include <string>
#include <string_view>

#include "halvorin/runtime/dispatch.h"

namespace halvorin::testing {

class SurfaceWithout : public runtime::Dispatch {
 public:
  SurfaceWithout(runtime::ObjectRef inner, std::u16string lackingMember);

  runtime::DispId memberId(std::u16string_view name) override;
  runtime::Variant invoke(runtime::DispId id, runtime::Invoke kind,
                          std::span<runtime::Variant> args) override;

  const runtime::ObjectRef& inner() const noexcept { return inner_; }

 private:
  runtime::ObjectRef inner_;
  std::u16string lacking_;
};

}  // namespace halvorin::testing
