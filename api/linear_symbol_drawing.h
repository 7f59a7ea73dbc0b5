// The symbologies beyond the component's five: their encoders' LinearSymbol drawn on the picture
// box by the facade itself, as a host, with the lines and text the methods draw with, so that the
// facade frames, sizes and writes them like the rest.
#pragma once

#include <string>
#include <string_view>

#include "halvorin/halvorin.h"
#include "halvorin/picturebox/picture_box.h"
#include "symbologies/linear_symbol.h"

namespace halvorin::api {

// UPC-A, UPC-E, ISBN, GS1-128, SSCC-18, ITF-14, and EAN-13 with an add-on.
bool drawnFromEncoder(Symbology symbology, const Options& options);

// Refuses (Error 5) an add-on for a symbology that has none: only EAN-13, UPC-A, UPC-E and ISBN.
void checkAddOn(Symbology symbology, const Options& options);

// The encoder's symbol for the UTF-8 `text`; its refusal as halvorin::Error (the encoder's
// number, source and description, its detail and the position of the character at fault).
symbologies::LinearSymbol encodeLinear(Symbology symbology, std::string_view text,
                                       const Options& options);

// Where a drawn symbol's parts came out, in picture-box pixels.
struct LinearLayout {
  int barTop = 0;        // the first row of the bars
  int stretchRow = 0;    // a row that crosses every bar and nothing else: rows like it stretch them
  int column = 0;        // a Normal bar's column, whose black run from stretchRow is measured
  int runOffset = 0;     // picture-box rows to add to that run to make the bars' height
  int barsLeft = 0;      // the first column of ink the quiet zone is measured from
  int barsRight = 0;     // one past the last
  double barBottom = 0;  // the bars' last row, as the legibility judgement takes a bar height
};

// Draws `symbol` on `target` (already holding the caption's font when `caption`): bars
// `barRows` picture-box pixels high, its text with `caption`.
LinearLayout drawLinearSymbol(picturebox::PictureBox& target,
                              const symbologies::LinearSymbol& symbol, bool caption, int barRows,
                              double dpi);

}  // namespace halvorin::api
