// halvorin.draw(symbology, text, **options): the facade's draw, the GIL released while it runs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "errors.h"
#include "options.h"
#include "symbology.h"

namespace py = pybind11;

namespace halvorin::python {
namespace {

Image drawText(py::handle symbologyValue, py::handle text, const Options& options) {
  const Symbology symbology = symbologyOf(symbologyValue);
  if (PyUnicode_Check(text.ptr())) {
    if (symbology == Symbology::PDF417 && options.eci) {
      throw py::value_error("eci is for bytes: a str's ECI follows from its encoding");
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);  // lone surrogates raise
    if (!utf8) throw py::error_already_set();
    // Copied, so that no Python object is read without the GIL.
    const std::string copy(utf8, static_cast<std::size_t>(size));
    py::gil_scoped_release unlocked;
    return draw(symbology, copy, options);
  }
  if (PyObject_CheckBuffer(text.ptr())) {
    if (symbology != Symbology::PDF417) {
      throw py::type_error("text must be a str for " + std::string(nameOf(symbology)) +
                           "; bytes are for PDF417");
    }
    // bytes, bytearray, memoryview: copied first, so that no other thread changes them while
    // the GIL is released.
    const py::buffer_info info = py::reinterpret_borrow<py::buffer>(text).request();
    if (info.itemsize != 1 || info.ndim != 1 || info.strides[0] != 1) {
      throw py::type_error("text must be a str or a contiguous buffer of bytes");
    }
    const auto* data = static_cast<const std::uint8_t*>(info.ptr);
    const std::vector<std::uint8_t> bytes(data, data + info.size);
    py::gil_scoped_release unlocked;
    return drawPdf417(bytes, options);
  }
  throw py::type_error("text must be a str (or bytes for PDF417), not " +
                       std::string(py::str(text.get_type().attr("__name__"))));
}

Image drawFromPython(py::handle symbology, py::handle text, const Options& options) {
  Image image = drawText(symbology, text, options);
  warnAbout(image);
  return image;
}

std::string signature() {
  std::string s = "draw(symbology: Symbology | str, text: str | bytes, *";
  for (const OptionSpec& o : kOptions) {
    s += std::string(", ") + o.name + ": " + o.type + " = " + o.defaultRepr;
  }
  return s + ") -> Image";
}

std::string docstring() {
  std::string doc =
      signature() +
      "\n\n"
      "Draws text as a barcode of the symbology and returns the Image.\n\n"
      "symbology  a halvorin.Symbology, or its name: \"code128\", \"code39\", "
      "\"ean13\", \"ean8\", \"pdf417\"\n"
      "text       a str; for PDF417 also bytes, which the symbol holds exactly (under eci "
      "if given; without, each byte one code of the code page, code page 1252)\n\n"
      "Options (keywords only):\n";
  for (const OptionSpec& o : kOptions) {
    doc += std::string("  ") + o.name + " (" + o.type + ", default " + o.defaultRepr +
           "): " + o.doc + "\n";
  }
  doc +=
      "\nRaises halvorin.Error for a text the symbology cannot hold or a symbol that does not "
      "read back, TypeError or ValueError for a bad option. What is worth telling about a symbol "
      "drawn all the same is issued as a halvorin.HalvorinWarning. Other threads run Python "
      "while it draws.";
  return doc;
}

template <std::size_t>
using Value = py::object;

template <std::size_t... I>
void defineDraw(py::module_& m, std::index_sequence<I...>) {
  static const std::string doc = docstring();
  py::options options;
  options.disable_function_signatures();  // the docstring's own, in the stub's spelling
  m.def(
      "draw",
      [](const py::object& symbology, const py::object& text, const Value<I>&... values) {
        Options o;
        (kOptions[I].apply(o, values, kOptions[I].name), ...);
        return drawFromPython(symbology, text, o);
      },
      py::arg("symbology"), py::arg("text"), py::kw_only(),
      py::arg_v(kOptions[I].name, kOptions[I].defaultValue(), kOptions[I].defaultRepr)...,
      doc.c_str());
}

}  // namespace

void bindDraw(py::module_& m) { defineDraw(m, std::make_index_sequence<kOptions.size()>()); }

}  // namespace halvorin::python
