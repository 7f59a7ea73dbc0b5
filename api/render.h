// The facade's one way from a request to a picture, which the command line shares: its trace and
// its late-bound call hook into it instead of drawing on their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "api/text_limits.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/dispatch.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::api {

// One call of a quenBarcode method, with the arguments a host passes.
struct MethodCall {
  Symbology symbology = Symbology::Code128;
  runtime::ObjectRef surface;
  double barHeight = 0;           // zBarH of Code128 and Code39
  std::int16_t eanBarHeight = 0;  // zBarH of EAN13 and EAN8
  std::u16string text;
  bool caption = false;
  bool checkCharacter = false;
};

struct Hooks {
  // Wraps the surface before the library gets it (a recording object, for a trace).
  std::function<runtime::ObjectRef(runtime::ObjectRef)> wrapSurface;
  // Wraps the draw's screen, which holds its resolution, before the library gets it.
  std::function<runtime::ObjectRef(runtime::ObjectRef)> wrapScreen;
  // Makes the call instead of the linked class (through the component registry, say).
  std::function<void(MethodCall&)> call;
  // Records the drawing as vectors too, for an SVG; without, an SVG asked of the image draws
  // the request again (with no hooks).
  bool recordVectors = false;
};

// The call on the linked class.
void callLinked(MethodCall& call);

// Draws the text and frames it as the options say. Throws halvorin::Error.
Image render(Symbology symbology, std::u16string text, const Options& options,
             const Hooks& hooks = {});

// PDF417 from bytes (drawPdf417), under options.eci if one is given. Throws halvorin::Error.
Image renderPdf417Bytes(std::string bytes, const Options& options, const Hooks& hooks = {});

}  // namespace halvorin::api

namespace halvorin::api {

// Raises what render raises for a text of this length (isTooLong) that the host did not keep
// whole: the options' errors first, as render checks them, then the library's error for the text
// with its detail.
// The runtime's error 7 "Out of memory", for a failure to allocate (std::bad_alloc).
Error outOfMemory();

[[noreturn]] void refuseLongText(Symbology symbology, const TextLength& length,
                                 const Options& options);

}  // namespace halvorin::api
HALVORIN_INTERNAL_END
