// The parts of the Python module, each adding its names to it.
#pragma once

#include <pybind11/pybind11.h>

namespace halvorin::python {

void bindErrors(pybind11::module_& m);     // Error, HalvorinWarning
void bindSymbology(pybind11::module_& m);  // Symbology
void bindImage(pybind11::module_& m);      // Image
void bindDraw(pybind11::module_& m);       // draw

}  // namespace halvorin::python
