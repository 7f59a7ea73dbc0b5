// Reading what the facade drew the way other programs would: zxing-cpp and zbar on its pixels,
// libpng on its PNG bytes, rsvg-convert on its SVG.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "halvorin/halvorin.h"

namespace halvorin::testing {

struct GreyPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;  // row-major, 0 black to 255 white
};

GreyPixels greyOf(const Image& image);
// The pixels of a PNG file's bytes, or nothing when libpng cannot read them.
std::optional<GreyPixels> readPng(const std::vector<std::uint8_t>& bytes);
// An SVG document rendered by rsvg-convert at width x height pixels.
std::optional<GreyPixels> renderSvg(const std::string& svg, int width, int height);
// The same rendered at a resolution, to the size in pixels that its width and height ask for.
std::optional<GreyPixels> renderSvgAt(const std::string& svg, double pixelsPerInch);

// What zxing-cpp reads (the text; for PDF417 with its ECI applied, ISO/IEC 8859-1 without one;
// an EAN/UPC add-on after a space; GS1-128 after its symbology identifier), or nothing.
std::optional<std::string> zxingRead(const GreyPixels& pixels, Symbology symbology);
// What zbar reads (linear symbologies only; UPC-A as the EAN-13 of a leading 0), or nothing.
std::optional<std::string> zbarRead(const GreyPixels& pixels, Symbology symbology);

// A symbol as a decoder reports it: the symbology by the decoder's own name for it, and the text.
struct Reading {
  std::string symbology;
  std::string text;
  bool operator==(const Reading&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Reading& reading);

// What zxing-cpp reads when it looks for all of the linear symbologies and PDF417 at once, as a
// scanner with all of them enabled does: an EAN/UPC add-on read where there is one, after a
// space; GS1-128 after its symbology identifier ("]C1"); PDF417 with its ECI applied and
// ISO/IEC 8859-1 without one. Nothing when it finds no symbol.
std::optional<Reading> zxingReadAny(const GreyPixels& pixels);
// Every symbol zbar finds with all of its linear symbologies enabled, EAN-2/EAN-5 add-ons and
// ISBN-13 among them: an EAN/UPC with its add-on is zbar's "COMPOSITE", its digits followed by
// the add-on's; GS1-128 after "]C1" (zbar marks it with its GS1 modifier).
std::vector<Reading> zbarReadAll(const GreyPixels& pixels);

}  // namespace halvorin::testing
