// A stand-in drawing surface for tests: it keeps what is written, answers text measurements
// with fixed sizes, moves its current point as a surface does, and draws nothing. Wrapped in a
// RecordingObject it shows the exact operations the library makes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "halvorin/runtime/dispatch_object.h"
#include "runtime/recording_object.h"

namespace halvorin::testing {

class StandInSurface : public runtime::DispatchObject {
 public:
  // Every text measures textWidth by textHeight pixels.
  explicit StandInSurface(double textWidth = 20, double textHeight = 12);

  double heightValue = 0, widthValue = 0;
  double currentX = 0, currentY = 0;
  runtime::ObjectRef picture;
  std::vector<std::u16string> printed;
  int lines = 0;

 private:
  double textWidth_, textHeight_;
};

// The image object the stand-in's Image returns.
class StandInImage : public runtime::DispatchObject {};

// A recording of the operations made on a surface (and the screen).
struct Recording {
  std::vector<runtime::Operation> operations;
  runtime::RecordingObject::Listener listener() {
    return [this](const runtime::Operation& op) { operations.push_back(op); };
  }
  // "put BackColor Long 16777215"-style lines, one per operation, for readable comparisons.
  std::vector<std::string> describe() const;
};

// One operation as "op Member Type:value Type:value -> Type:value".
std::string describe(const runtime::Operation& op);

// Installs a recording screen for the lifetime of the object and restores the standard one.
class RecordingScreen {
 public:
  RecordingScreen(Recording& recording, float twipsX = 15, float twipsY = 15);
  ~RecordingScreen();
  RecordingScreen(const RecordingScreen&) = delete;
  RecordingScreen& operator=(const RecordingScreen&) = delete;

 private:
  float savedX_, savedY_;
};

}  // namespace halvorin::testing
