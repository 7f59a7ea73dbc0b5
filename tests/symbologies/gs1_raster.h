// Test support for the logistics symbologies: a linear symbol drawn as a grey image (each module
// a few pixels wide, white quiet zones, the bearer bars where the symbol has them), read back
// with zxing-cpp and zbar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "symbologies/linear_symbol.h"

namespace halvorin::testing {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;  // 0 black, 255 white, row by row
};

// The symbol with `pixelsPerModule` pixels a module, bars `barModules` modules high, its quiet
// zones, its bearer bars, and a white margin of 10 modules around all of it.
GreyImage rasteriseLinear(const symbologies::LinearSymbol& symbol, int pixelsPerModule = 3,
                          int barModules = 50);

enum class LinearFormat { Code128, Itf };

struct LinearReading {
  std::string data;                 // the bytes the reader reports
  std::string symbologyIdentifier;  // "]C1" for GS1-128; zbar: "]C1" when it reports GS1
};

std::optional<LinearReading> readWithZxing(const GreyImage& image, LinearFormat format);
std::optional<LinearReading> readWithZbar(const GreyImage& image, LinearFormat format);

}  // namespace halvorin::testing
