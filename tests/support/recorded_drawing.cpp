#include "support/recorded_drawing.h"

#include "support/error_number.h"

namespace halvorin::testing {

runtime::ObjectRef RecordedDrawing::recordingSurface() {
  return std::make_shared<runtime::RecordingObject>(surface, "surface", recording.listener());
}

int RecordedDrawing::make(const std::function<void(runtime::ObjectRef& zObj)>& draw) {
  RecordingScreen screen(recording);
  runtime::ObjectRef zObj = recordingSurface();
  error = errorRaisedBy([&] { draw(zObj); });
  return error ? error->number() : 0;
}

std::vector<std::string> traceOf(const std::function<void(runtime::ObjectRef& zObj)>& call) {
  RecordedDrawing d;
  RecordingScreen screen(d.recording);
  runtime::ObjectRef zObj = d.recordingSurface();
  call(zObj);
  return d.ops();
}

bool isLine(const std::string& op) { return op.rfind("call Line", 0) == 0; }

std::vector<std::string> lineCalls(const std::vector<std::string>& ops) {
  std::vector<std::string> out;
  for (const auto& op : ops) {
    if (isLine(op)) out.push_back(op);
  }
  return out;
}

std::vector<std::string> withoutLines(const std::vector<std::string>& ops) {
  std::vector<std::string> out;
  for (const auto& op : ops) {
    if (!isLine(op)) out.push_back(op);
  }
  return out;
}

}  // namespace halvorin::testing
