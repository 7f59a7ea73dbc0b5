// Renders an SVG with rsvg-convert (Debian librsvg2-bin) into a picture, one pixel per
// `pixelsPerUnit` units of its view box, so that a test can compare or decode it.
#pragma once

#include <memory>
#include <string>

#include "halvorin/image/picture.h"

namespace halvorin::testing {

// Null when rsvg-convert fails (its message goes to standard error).
std::shared_ptr<picturebox::Picture> renderSvg(const std::string& svg, int width, int height);

}  // namespace halvorin::testing
