// The entry of the PDF417 module: encode the text as a glyph string and print it on the caller's
// surface in the barcode font "Code PDF417".
#pragma once

#include <string>

#include "halvorin/runtime/variant.h"

namespace halvorin::pdf417 {

// zObj: the surface; BarText: the text, only read. A text the symbol cannot hold raises an
// error (number &H80040201, source "PDF417") before the surface is touched.
void DrawPDF417(runtime::ObjectRef& zObj, std::u16string& BarText);

// What DrawPDF417 does with the glyph string once it has one: the barcode font set, the surface
// sized to the glyphs and cleared, the glyphs printed. A host that encodes with its own options
// prints through it, so that its symbol is drawn exactly as the module draws one.
void PrintPDF417Glyphs(runtime::ObjectRef& zObj, const std::u16string& glyphs);

}  // namespace halvorin::pdf417
