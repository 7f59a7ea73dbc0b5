// halvorin.Image: its size and resolution, PNG, SVG, files, and its pixels without a copy.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binding.h"
#include "halvorin/halvorin.h"

namespace py = pybind11;

namespace halvorin::python {
namespace {

// A path as Python gives it (str, bytes or os.PathLike), as the bytes the file system takes.
std::string pathOf(py::handle path) {
  const py::object encoded = py::module_::import("os").attr("fsencode")(path);
  return encoded.cast<std::string>();
}

// A file's bytes the image makes (PNG, PDF, EPS), made with the GIL let go.
template <std::vector<std::uint8_t> (Image::*make)() const>
py::bytes fileBytes(const Image& image) {
  std::vector<std::uint8_t> bytes;
  {
    py::gil_scoped_release unlocked;
    bytes = (image.*make)();
  }
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

py::object toPil(const py::object& self) {
  py::module_ pil;
  try {
    pil = py::module_::import("PIL.Image");
  } catch (py::error_already_set& e) {
    if (!e.matches(PyExc_ImportError)) throw;
    throw py::import_error("Image.to_pil() needs Pillow (Debian: python3-pil)");
  }
  const auto& image = self.cast<const Image&>();
  // The pixels are 0xRRGGBB in native 32-bit words: B, G, R, X in memory on a little-endian
  // machine. Pillow's decoder takes bytes (no buffer it would have to release).
  const std::span<const std::uint32_t> pixels = image.pixels();
  const py::bytes raw(reinterpret_cast<const char*>(pixels.data()), pixels.size_bytes());
  const char* rawMode = std::endian::native == std::endian::little ? "BGRX" : "XRGB";
  py::object pillow = pil.attr("frombytes")("RGB", py::make_tuple(image.width(), image.height()),
                                            raw, "raw", rawMode);
  pillow.attr("info")["dpi"] = py::make_tuple(image.dpi(), image.dpi());
  return pillow;
}

}  // namespace

void bindImage(py::module_& m) {
  py::class_<Pdf417Layout>(m, "Pdf417Layout", "What a PDF417 symbol was drawn with (read-only).")
      .def_readonly("level", &Pdf417Layout::level, "The error correction level, 0 to 8.")
      .def_readonly("columns", &Pdf417Layout::columns, "Data columns.")
      .def_readonly("rows", &Pdf417Layout::rows, "Rows.")
      .def_readonly("codewords", &Pdf417Layout::codewords, "Rows times columns.")
      .def_readonly("data_codewords", &Pdf417Layout::dataCodewords,
                    "The ECI and the data, before padding and error correction.")
      .def_readonly("eci", &Pdf417Layout::eci, "The ECI the symbol states, or None.")
      .def_readonly("level_lowered", &Pdf417Layout::levelLowered,
                    "Less error correction than asked, so that the data fits.")
      .def("__repr__", [](const Pdf417Layout& l) {
        return "<halvorin.Pdf417Layout level " + std::to_string(l.level) + ", " +
               std::to_string(l.columns) + " columns x " + std::to_string(l.rows) + " rows, " +
               std::to_string(l.dataCodewords) + " of " + std::to_string(l.codewords) +
               " codewords" + (l.eci ? ", ECI " + std::to_string(*l.eci) : std::string()) + ">";
      });

  py::class_<Image>(m, "Image", py::buffer_protocol(),
                    "A drawn symbol: device pixels, black on white.\n\n"
                    "Its buffer is height x width 32-bit words 0xRRGGBB (numpy.asarray(image) "
                    "is a read-only uint32 array of that shape, sharing the image's memory).")
      .def_property_readonly("width", &Image::width, "Width in device pixels.")
      .def_property_readonly("height", &Image::height, "Height in device pixels.")
      .def_property_readonly("dpi", &Image::dpi,
                             "Device pixels per inch, as the PNG and SVG state it: the dpi "
                             "asked for times the scale.")
      .def_property_readonly("scale", &Image::scale, "Device pixels per picture-box pixel.")
      .def_property_readonly("module_dots", &Image::moduleDots,
                             "The module's width in device pixels (the printer's dots, with "
                             "x_dimension).")
      .def_property_readonly("pdf417", &Image::pdf417,
                             "PDF417: the Pdf417Layout it was drawn with; None for the linear "
                             "codes.")
      .def("png", fileBytes<&Image::png>,
           "The PNG file's bytes (1-bit greyscale for a black and white symbol).")
      .def("pdf", fileBytes<&Image::pdf>,
           "The PDF file's bytes: one page of the image's physical size, bars and text as filled "
           "shapes (no font needed to print).")
      .def("eps", fileBytes<&Image::eps>, "The same drawing as Encapsulated PostScript.")
      .def(
          "svg",
          [](const Image& image) {
            std::string svg;
            {
              py::gil_scoped_release unlocked;
              svg = image.svg();
            }
            return svg;
          },
          "The SVG document: bars as rectangles, text as outlines.")
      .def(
          "save",
          [](const Image& image, const py::object& path) {
            const std::string name = pathOf(path);
            py::gil_scoped_release unlocked;
            image.save(name);
          },
          py::arg("path"),
          "Writes PNG, SVG, PDF or EPS by the path's extension (.png, .svg, .pdf, .eps, in any "
          "case); path is a str, bytes or os.PathLike. The file appears whole or not at all. "
          "Another extension raises halvorin.Error 5.")
      .def("to_pil", &toPil,
           "The image as a Pillow image (mode RGB, info['dpi'] set); needs Pillow.")
      .def("__repr__",
           [](const Image& image) {
             return "<halvorin.Image " + std::to_string(image.width()) + " x " +
                    std::to_string(image.height()) + " pixels, " +
                    std::to_string(std::lround(image.dpi())) + " dpi>";
           })
      .def_buffer([](const Image& image) {
        // Made on first use (a large image's take a while) and kept by the image.
        std::span<const std::uint32_t> pixels;
        {
          py::gil_scoped_release unlocked;
          pixels = image.pixels();
        }
        const auto width = static_cast<py::ssize_t>(image.width());
        const auto height = static_cast<py::ssize_t>(image.height());
        return py::buffer_info(const_cast<std::uint32_t*>(pixels.data()),
                               static_cast<py::ssize_t>(sizeof(std::uint32_t)),
                               py::format_descriptor<std::uint32_t>::format(), 2, {height, width},
                               {width * static_cast<py::ssize_t>(sizeof(std::uint32_t)),
                                static_cast<py::ssize_t>(sizeof(std::uint32_t))},
                               /*readonly=*/true);
      });
}

}  // namespace halvorin::python
