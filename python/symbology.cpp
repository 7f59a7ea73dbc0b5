// The symbologies of the facade, one row each: the enum member and the name scripts write.
#include "symbology.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "binding.h"

namespace py = pybind11;

namespace halvorin::python {
namespace {

struct SymbologyName {
  Symbology symbology;
  const char* member;  // halvorin.Symbology.<member>
  const char* name;    // draw("<name>", ...), as the command line names it
};

constexpr std::array kSymbologies{
    SymbologyName{Symbology::Code128, "CODE128", "code128"},
    SymbologyName{Symbology::Code39, "CODE39", "code39"},
    SymbologyName{Symbology::EAN13, "EAN13", "ean13"},
    SymbologyName{Symbology::EAN8, "EAN8", "ean8"},
    SymbologyName{Symbology::PDF417, "PDF417", "pdf417"},
    SymbologyName{Symbology::UPCA, "UPCA", "upca"},
    SymbologyName{Symbology::UPCE, "UPCE", "upce"},
    SymbologyName{Symbology::ISBN, "ISBN", "isbn"},
    SymbologyName{Symbology::GS1_128, "GS1_128", "gs1128"},
    SymbologyName{Symbology::SSCC18, "SSCC18", "sscc18"},
    SymbologyName{Symbology::ITF14, "ITF14", "itf14"},
};

// "Code 128", "EAN-13", "ean_8" and "PDF417" are "code128", "ean13", "ean8" and "pdf417".
std::string folded(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

std::string choices() {
  std::string out;
  for (const auto& s : kSymbologies)
    out += std::string(out.empty() ? "" : ", ") + '"' + s.name + '"';
  return out;
}

}  // namespace

Symbology symbologyOf(py::handle value) {
  if (py::isinstance<Symbology>(value)) return value.cast<Symbology>();
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error("symbology must be a halvorin.Symbology or a str, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  }
  const std::string wanted = folded(value.cast<std::string>());
  const auto found = std::find_if(kSymbologies.begin(), kSymbologies.end(),
                                  [&](const SymbologyName& s) { return wanted == s.name; });
  if (found == kSymbologies.end()) {
    throw py::value_error("unknown symbology " + std::string(py::repr(value)) + ": it is one of " +
                          choices());
  }
  return found->symbology;
}

void bindSymbology(py::module_& m) {
  py::enum_<Symbology> e(m, "Symbology", "The symbologies draw() knows.");
  for (const auto& s : kSymbologies) e.value(s.member, s.symbology, s.name);
  // The name people write ("Code 128", "EAN-13"), as the library's messages use it.
  e.def_property_readonly("title", [](Symbology s) { return std::string(nameOf(s)); });
}

}  // namespace halvorin::python
