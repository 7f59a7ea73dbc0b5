// Reading a drawn symbol back with a real decoder (zxing-cpp), for Options::verify.
#pragma once

#include <optional>
#include <string>

#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::api {

// What a scanner should read from the symbol: the text (Code 39 without its asterisks and with
// its check character, EAN with its check digit), or for PDF417 the code-page bytes.
std::string expectedReading(Symbology symbology, std::u16string_view text, bool checkCharacter);

// False when the library was built without zxing-cpp.
bool canReadBack() noexcept;

// What zxing-cpp reads in the picture (the text, or for PDF417 the bytes), or nothing.
std::optional<std::string> readBack(const picturebox::Picture& picture, Symbology symbology);

}  // namespace halvorin::api
HALVORIN_INTERNAL_END
