// Reading the facade's PDF the way other programs would: poppler's pdftoppm rasterises it,
// pdfinfo and pdffonts say what the file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "readers.h"

namespace halvorin::testing {

// The page rasterised by pdftoppm at `dpi` pixels per inch, in grey, or nothing when it fails.
std::optional<GreyPixels> rasterisePdf(const std::vector<std::uint8_t>& pdf, double dpi);
// What the tool (pdfinfo, pdffonts) prints about the file, or nothing when it fails.
std::optional<std::string> describePdf(const std::string& tool,
                                       const std::vector<std::uint8_t>& pdf);

}  // namespace halvorin::testing
