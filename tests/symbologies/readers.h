// Real decoders reading a grey image: zxing-cpp and zbar, each asked for the EAN/UPC family
// with add-ons, or for one of the logistics symbologies (GS1-128 as Code 128, ITF-14 as ITF).
#pragma once

#include <optional>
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

enum class LinearFormat { Code128, Itf };

struct LinearReading {
  std::string data;                 // the bytes the reader reports
  std::string symbologyIdentifier;  // "]C1" for GS1-128; zbar: "]C1" when it reports GS1
};

// The first symbol of that format each reads, or nothing.
std::optional<LinearReading> readWithZXing(const GreyImage& image, LinearFormat format);
std::optional<LinearReading> readWithZBar(const GreyImage& image, LinearFormat format);

}  // namespace halvorin::testing
