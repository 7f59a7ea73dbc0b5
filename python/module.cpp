// The module `halvorin`: the facade's draw, its image and its errors, in Python's conventions.
#include <pybind11/pybind11.h>

#include "binding.h"

PYBIND11_MODULE(halvorin, m) {
  m.doc() =
      "Draws barcodes (Code 128, Code 39, EAN-13, EAN-8, PDF417) as images to save as PNG or "
      "SVG.\n\n"
      "    import halvorin\n"
      "    image = halvorin.draw(\"code128\", \"AB12cd\", caption=True, scale=3)\n"
      "    image.save(\"label.png\")\n\n"
      "The symbol is exactly what the C++ library draws. Errors raise halvorin.Error; what is "
      "worth telling about a symbol drawn all the same is a halvorin.HalvorinWarning.";
  m.attr("__version__") = HALVORIN_VERSION;
  halvorin::python::bindErrors(m);
  halvorin::python::bindSymbology(m);
  halvorin::python::bindImage(m);
  halvorin::python::bindDraw(m);
}
