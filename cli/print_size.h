// What a symbol sized for a printer comes out at, told on standard error.
#pragma once

#include <string>

#include "halvorin/halvorin.h"

namespace halvorin::cli {

// "wrote e.png: 41.99 x 29.80 mm at 300 dpi, X = 4 dots = 0.339 mm (102.6 %)": the image's size
// and its module at the resolution it states; the magnification for EAN, which defines one.
std::string printSizeLine(const std::string& written, const Image& image, Symbology symbology);

}  // namespace halvorin::cli
