// A symbology as Python names it: the enum halvorin.Symbology or its name as a string.
#pragma once

#include <pybind11/pybind11.h>

#include "halvorin/halvorin.h"

namespace halvorin::python {

// The symbology `value` names: a halvorin.Symbology, or a name such as "code128", "EAN-13" or
// "PDF417" (case, spaces, hyphens and underscores aside). Raises TypeError or ValueError.
Symbology symbologyOf(pybind11::handle value);

}  // namespace halvorin::python
