// The command line as a host: a fresh picture box, the screen at the asked resolution, one call
// of the library's method, and what was drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/recording_object.h"

namespace halvorin::cli {

enum class Symbology { Code128, Code39, EAN13, EAN8, Pdf417 };

struct SymbolRequest {
  Symbology symbology = Symbology::Code128;
  std::u16string text;
  double barHeight = 1.0;  // inches; EAN takes its whole part (the caller checks it is whole)
  bool caption = false;
  bool checkCharacter = false;  // Code 39 only
  double dpi = 96.0;
  // Through the component runtime (registry, dlopen, factory, calls by name) instead of the
  // linked class.
  bool lateBound = false;
};

// Receives every operation the library makes on the surface and the screen, when tracing.
using TraceListener = runtime::RecordingObject::Listener;

// Draws one symbol and returns the picture. Errors of the library propagate as runtime::Error.
std::shared_ptr<picturebox::Picture> drawSymbol(const SymbolRequest& request,
                                                const TraceListener& trace = {});

}  // namespace halvorin::cli
