// The entry of the Code 39 module: validate and encode the text, then draw the sized symbol on
// the caller's surface, optionally with its check character and its caption.
#pragma once

#include <string>

#include "halvorin/runtime/variant.h"

namespace halvorin::code39 {

// zObj: the surface; zBarH: the bar height (times 72 gives pixels, rounded halves to even);
// BarText: the text (asterisks are dropped); zWithCheckSum: append the modulo-43 check
// character (only read, never written); HasCaption: print the text under the bars.
// An invalid character raises number &H80040201, source "Bar 39", before the surface is
// touched. Errors propagate to the caller; what was drawn stays drawn.
void DrawCode39(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText,
                bool& zWithCheckSum, bool HasCaption);

}  // namespace halvorin::code39
