// Reads back what we drew with a real decoder (zxing-cpp): the strongest test of a symbol.
#pragma once

#include <optional>
#include <string>

#include "halvorin/picturebox/picture_box.h"

namespace halvorin::testing {

enum class Format { Code128, Code39, EAN13, EAN8, PDF417 };

struct Decoded {
  std::string bytes;  // the symbol's content as raw bytes
  std::string text;   // as UTF-8
};

// Decodes the picture (with a white quiet zone of `margin` pixels added around it), or nothing
// when the decoder finds no symbol of the format.
std::optional<Decoded> decode(const picturebox::Picture& picture, Format format, int margin = 20);

}  // namespace halvorin::testing
