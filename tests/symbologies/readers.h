// Real decoders reading a grey image: zxing-cpp and zbar, each asked for the EAN/UPC family
// with add-ons.
#pragma once

#include <string>
#include <vector>

#include "linear_raster.h"

namespace halvorin::testing {

struct Reading {
  std::string format;  // the reader's name for the symbology
  std::string text;
};

// What zxing-cpp reads (add-ons read, appended after a space), or nothing.
std::vector<Reading> readWithZXing(const GreyImage& image);

// What zbar reads, every symbology of the family enabled (UPC-A and UPC-E as themselves, the
// add-ons), each symbol with its components.
std::vector<Reading> readWithZBar(const GreyImage& image);

}  // namespace halvorin::testing
