// A quenBarcode call made on a new built-in picture box as a host makes it (for pdf417 the box is
// set up for pixel drawing first), for the tests that read back what it shows.
#pragma once

#include <memory>

#include "halvorin/picturebox/picture_box.h"
#include "support/method_call.h"

namespace halvorin::testing {

std::shared_ptr<picturebox::PictureBox> drawnOnPictureBox(const MethodCall& call,
                                                          Path path = Path::Direct);

}  // namespace halvorin::testing
