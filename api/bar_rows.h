// The bars of a drawn linear symbol made the height asked to the device pixel. A linear symbol
// is the same all the way down its bars, so rows copied or dropped there change nothing but its
// height; what the method drew above and below (its caption) moves along unchanged.
#pragma once

#include <optional>

#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"

namespace halvorin::api {

// The picture-box row the method's bars start on: 5 for Code 128 and Code 39, 10 for EAN.
int barTopRow(Symbology symbology);

struct BarRows {
  // The picture with its bars made the height; none when they were that height already (or no
  // bars were found), so that the picture drawn is kept as it is.
  std::optional<picturebox::Picture> picture;
  int rows = 0;  // the data bars' height in device pixels, as they came out
};

// `drawn` (the picture box's picture, before framing) with its data bars `wanted` device rows
// high (EAN's guard bars stay 5 modules longer): rows like the bars' first are added after it,
// or dropped from those that follow it, as far as they go (a short EAN-13's leading digit may
// stop them).
BarRows withBarRows(const picturebox::Picture& drawn, Symbology symbology, int wanted);

// The same for bars drawn by the facade (linear_symbol_drawing.h): the rows like `topRow` (a
// picture-box row crossing every bar) are added or dropped, the bars' height being the black run
// of the picture-box column `column` from `topRow` down plus `offsetRows` picture-box rows.
BarRows withBarRowsAt(const picturebox::Picture& drawn, int topRow, int column, int offsetRows,
                      int wanted);

}  // namespace halvorin::api
