#include "support/surface_without.h"

#include "halvorin/runtime/error.h"

namespace halvorin::testing {

SurfaceWithout::SurfaceWithout(runtime::ObjectRef inner, std::u16string lackingMember)
    : inner_(std::move(inner)), lacking_(std::move(lackingMember)) {}

runtime::DispId SurfaceWithout::memberId(std::u16string_view name) {
  if (runtime::sameMemberName(name, lacking_)) runtime::raise(runtime::RuntimeError::NoSuchMember);
  return inner_->memberId(name);
}

runtime::Variant SurfaceWithout::invoke(runtime::DispId id, runtime::Invoke kind,
                                        std::span<runtime::Variant> args) {
  return inner_->invoke(id, kind, args);
}

}  // namespace halvorin::testing
