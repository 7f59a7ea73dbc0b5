// Reading a drawn symbol back with a real decoder (zxing-cpp), for Options::verify. zxing-cpp is
// reached through the read-back module (api/read_back_module.h), loaded the first time a symbol
// is read: a module that is missing or broken gives an Error (number, source, description and
// what is wrong with which file), then and every time after.
#pragma once

#include <optional>
#include <string>

#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::api {

// What a scanner should read from the symbol: the text (Code 39 without its asterisks and with
// its check character, EAN with its check digit), or for PDF417 the code page's characters as
// a reader shows them without an ECI (UTF-8). Code 39's is what its module encodes: a text the
// module refuses raises the module's error, as drawing it does.
std::string expectedReading(Symbology symbology, std::u16string_view text, bool checkCharacter);

// False when the library was built without zxing-cpp (and so without its read-back module).
bool canReadBack() noexcept;

// What zxing-cpp reads in the picture, as UTF-8 (PDF417 with its ECI applied, ISO/IEC 8859-1
// without one), or nothing.
// `bytes`: the symbol's bytes as they are (for an ECI whose characters this library cannot name).
std::optional<std::string> readBack(const picturebox::Picture& picture, Symbology symbology,
                                    bool bytes = false);
}  // namespace halvorin::api
HALVORIN_INTERNAL_END

namespace halvorin::api {

// What zxing-cpp reads in a symbol the facade drew from its encoder, as its LinearSymbol's
// readBack has it: GS1-128 and SSCC-18 with their symbology identifier ("]C1"), an add-on after a
// space (`addOn`: read it too). An EAN-13 of a leading 0 that the reader takes for a UPC-A, and a
// UPC-A it takes for an EAN-13, are given as `expected` counts its digits.
std::optional<std::string> readBackLinear(const picturebox::Picture& picture, Symbology symbology,
                                          bool addOn, const std::string& expected);

}  // namespace halvorin::api
