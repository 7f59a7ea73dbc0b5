// One drawing on a recording stand-in surface, the fixture of the symbologies' drawing tests: the
// surface, every operation made on it and on the screen in order, the error that ended it, and
// the Line operations picked out of the rest.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halvorin/runtime/error.h"
#include "support/stand_in_surface.h"

namespace halvorin::testing {

struct RecordedDrawing {
  explicit RecordedDrawing(std::shared_ptr<StandInSurface> on = std::make_shared<StandInSurface>())
      : surface(std::move(on)) {}

  // The surface wrapped so that every operation on it is recorded.
  runtime::ObjectRef recordingSurface();

  // Calls `draw` with the recording surface, the screen recorded as well: the number of the
  // error it raises, or 0. The whole error is kept in `error`.
  int make(const std::function<void(runtime::ObjectRef& zObj)>& draw);

  // The operations made so far, as Recording::describe() gives them.
  std::vector<std::string> ops() const { return recording.describe(); }

  std::shared_ptr<StandInSurface> surface;
  Recording recording;
  std::optional<runtime::Error> error;  // the last drawing's
};

// The operations `call` makes on a new recorded stand-in and on the screen; an error it raises
// goes on to the caller.
std::vector<std::string> traceOf(const std::function<void(runtime::ObjectRef& zObj)>& call);

bool isLine(const std::string& op);
std::vector<std::string> lineCalls(const std::vector<std::string>& ops);
std::vector<std::string> withoutLines(const std::vector<std::string>& ops);

}  // namespace halvorin::testing
