// What an Image holds.
#pragma once

#include <memory>
#include <vector>

#include "halvorin/halvorin.h"
#include "halvorin/picturebox/picture.h"

namespace halvorin {

struct Image::Parts {
  std::shared_ptr<const picturebox::Picture> picture;  // framed, with its vectors
  double dpi = 96;                                     // picture-box pixels per inch
  int scale = 1;
  std::vector<Warning> warnings;
};

}  // namespace halvorin
