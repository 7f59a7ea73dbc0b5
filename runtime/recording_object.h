// A late-bound wrapper that forwards every operation to an inner object and reports it, with its
// arguments and result, to a listener. It serves the command line's --trace and the tests'
// recording surface alike.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "halvorin/runtime/dispatch.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::runtime {

struct Operation {
  std::string object;  // the label the wrapper was given ("surface", "screen")
  Invoke kind;
  std::u16string member;  // as the caller spelled it
  std::vector<Variant> args;
  std::optional<Variant> result;  // gets and calls that returned a value
};

class RecordingObject : public Dispatch {
 public:
  using Listener = std::function<void(const Operation&)>;

  RecordingObject(ObjectRef inner, std::string label, Listener listener);

  DispId memberId(std::u16string_view name) override;
  Variant invoke(DispId id, Invoke kind, std::span<Variant> args) override;

  const ObjectRef& inner() const noexcept { return inner_; }

 private:
  ObjectRef inner_;
  std::string label_;
  Listener listener_;
  std::unordered_map<DispId, std::u16string> names_;
};

// One operation as a line of JSON (without the line break):
// {"object":"surface","op":"put","member":"BackColor","args":[{"type":"Long","value":16777215}]}
std::string toJsonLine(const Operation& op);

}  // namespace halvorin::runtime
HALVORIN_INTERNAL_END
