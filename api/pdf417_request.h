// The facade's PDF417 options as a request of the encoder (pdf417/symbol_request.h), and the
// host's own printing of the symbol it returns, for the requests the component's method cannot
// make (an ECI, a level, columns or rows fixed).
#pragma once
// (Not in halvorin::api, whose symbols the library exports: these take the encoder's types.)

#include <optional>
#include <string>

#include "halvorin/halvorin.h"
#include "halvorin/runtime/dispatch.h"
#include "symbologies/pdf417/symbol_request.h"

namespace halvorin::pdf417_host {

// Bytes for drawPdf417 with an ECI; none: a text.
using Pdf417Bytes = std::optional<std::string>;

// Throws Error for an option out of its range (a PDF417 option given to a linear code is
// ignored, as a caption is for PDF417).
void checkPdf417Options(const Options& options);

// Whether the component's own method draws the request: nothing but a text asked for, in the
// code page or in a text that needs no ECI (which then is the component's symbol, codeword for
// codeword).
bool drawnByComponent(const std::u16string& text, const Pdf417Bytes& bytes, const Options& options);

pdf417::SymbolRequest symbolRequest(const std::u16string& text, const Pdf417Bytes& bytes,
                                    const Options& options);

// encodeSymbol, its refusal as the facade's Error.
pdf417::EncodedSymbol encodeRequest(const pdf417::SymbolRequest& request);

Pdf417Layout layoutOf(const pdf417::EncodedSymbol& symbol);

// What a reader must show for the symbol, as UTF-8: the text as written (with "?" where the
// code page has no character, as warned), or the bytes as their ECI says.
std::string expectedPdf417Reading(const std::u16string& text, const Pdf417Bytes& bytes,
                                  const Options& options, const pdf417::EncodedSymbol& symbol);

}  // namespace halvorin::pdf417_host
