// The entry of the Code 128 module: encode the text and draw the sized symbol on the caller's
// surface, optionally with its caption.
#pragma once

#include <string>

#include "halvorin/runtime/variant.h"

namespace halvorin::code128 {

// zObj: the surface; zBarH: the bar height (times 72 gives pixels); BarText: the text;
// HasCaption: print the text under the bars; zFont: a font object for the surface, or none.
// Only reads its arguments. Errors propagate to the caller; what was drawn stays drawn.
void DrawCode128(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText, bool HasCaption,
                 runtime::ObjectRef& zFont);

}  // namespace halvorin::code128
