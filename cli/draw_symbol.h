// The command line as a host: the facade draws (api/render.h); the command line adds its trace
// of every operation and its call through the component registry.
#pragma once

#include <string>

#include "cli/output_format.h"
#include "halvorin/halvorin.h"
#include "runtime/recording_object.h"

namespace halvorin::cli {

struct SymbolRequest {
  Symbology symbology = Symbology::Code128;
  std::u16string text;
  halvorin::Options options;  // the facade's, not the command line's
  // Through the component runtime (registry, dlopen, factory, calls by name) instead of the
  // linked class.
  bool lateBound = false;
  // For SVG, PDF and EPS: the drawing recorded as vectors too, in the one call made.
  bool vectors = false;
};

// Receives every operation the library makes on the surface and the screen, when tracing.
using TraceListener = runtime::RecordingObject::Listener;

// Draws one symbol. Errors arrive as halvorin::Error.
Image drawSymbol(const SymbolRequest& request, const TraceListener& trace = {});

// The image's file in the format: PNG, SVG, PDF or EPS bytes.
std::string encodedAs(const Image& image, Format format);

}  // namespace halvorin::cli
