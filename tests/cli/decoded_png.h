// What a real decoder reads in a PNG the command wrote: the test of what was drawn.
#pragma once

#include <string>

#include "support/decode.h"
#include "symbologies/code39/read_png.h"

namespace halvorin::testing {

// The symbol's content as zxing-cpp reads it, or "" when the bytes are no PNG or hold no symbol
// of the format.
inline std::string decodedPng(const std::string& bytes, Format format) {
  const auto picture = readPng(bytes);
  if (!picture) return "";
  const auto decoded = decode(*picture, format);
  return decoded ? decoded->bytes : "";
}

}  // namespace halvorin::testing
