// Reads a PNG file the command line wrote back into a picture, so that a test can decode it.
#pragma once

#include <memory>
#include <string>

#include "halvorin/image/picture.h"

namespace halvorin::testing {

// The picture the PNG bytes hold, or null when they are not a readable PNG.
std::shared_ptr<picturebox::Picture> readPng(const std::string& bytes);

}  // namespace halvorin::testing
