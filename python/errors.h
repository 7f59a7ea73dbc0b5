// The facade's errors and warnings as Python's: halvorin.Error and halvorin.HalvorinWarning.
#pragma once

#include <pybind11/pybind11.h>

#include "halvorin/halvorin.h"

namespace halvorin::python {

// Issues each of the image's warnings through Python's warnings module, attributed to the
// caller's line. Throws pybind11::error_already_set when a filter turns one into an error.
void warnAbout(const Image& image);

}  // namespace halvorin::python
