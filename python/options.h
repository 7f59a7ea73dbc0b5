// The facade's options as draw()'s keyword arguments: one row each, in Python's spelling.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <optional>

#include "halvorin/halvorin.h"

namespace halvorin::python {

// The conversions, with Python's errors: TypeError for a value of the wrong type, ValueError
// for one out of range, each naming the option.
bool flag(pybind11::handle value, const char* name);
double realNumber(pybind11::handle value, const char* name, const char* wanted);
// An int (or an object with __index__, not a float) from low to high.
long wholeNumber(pybind11::handle value, const char* name, const char* wanted, long low, long high,
                 const char* unit = "");

void applyScale(Options& o, pybind11::handle value, const char* name);
void applyQuietZone(Options& o, pybind11::handle value, const char* name);
void applyXDimension(Options& o, pybind11::handle value, const char* name);
void applyFont(Options& o, pybind11::handle value, const char* name);
void applyFontSize(Options& o, pybind11::handle value, const char* name);
void applyAddOn(Options& o, pybind11::handle value, const char* name);
void applyEncoding(Options& o, pybind11::handle value, const char* name);

// Pixels or dots per inch, 1 to 14400, the facade's range for both.
void checkResolution(double dpi, pybind11::handle value, const char* name);
template <double Options::*field>
void applyResolution(Options& o, pybind11::handle value, const char* name) {
  const double dpi = realNumber(value, name, "a number");
  checkResolution(dpi, value, name);
  o.*field = dpi;
}

// An optional whole number from low to high: None leaves it for the library to choose.
template <auto field, long low, long high>
void applyOptionalWhole(Options& o, pybind11::handle value, const char* name) {
  if (!value.is_none()) {
    o.*field = static_cast<int>(wholeNumber(value, name, "an int or None", low, high));
  }
}

// A bool field: True or False (or an int, as Python's own flags take).
template <bool Options::*field>
void applyFlag(Options& o, pybind11::handle value, const char* name) {
  o.*field = flag(value, name);
}

// An optional number: None leaves the facade's default.
template <std::optional<double> Options::*field>
void applyOptionalNumber(Options& o, pybind11::handle value, const char* name) {
  if (!value.is_none()) o.*field = realNumber(value, name, "a number or None");
}

inline pybind11::object noneByDefault() { return pybind11::none(); }
inline pybind11::object falseByDefault() { return pybind11::bool_(false); }
inline pybind11::object trueByDefault() { return pybind11::bool_(true); }
inline pybind11::object dpiByDefault() { return pybind11::float_(96.0); }
inline pybind11::object printerDpiByDefault() { return pybind11::float_(300.0); }
inline pybind11::object autoByDefault() { return pybind11::str("auto"); }

struct OptionSpec {
  const char* name;         // the keyword
  const char* type;         // its annotation, as halvorin.pyi writes it
  const char* defaultRepr;  // its default, as halvorin.pyi writes it
  pybind11::object (*defaultValue)();
  const char* doc;
  void (*apply)(Options& options, pybind11::handle value, const char* name);
};

// A new field of Options is one row here (and one in halvorin.pyi, which a test compares).
inline constexpr std::array kOptions = std::to_array<OptionSpec>({
    {"caption", "bool", "False", falseByDefault, "print the text under the bars (the linear codes)",
     applyFlag<&Options::caption>},
    {"scale", "int | None", "None", noneByDefault,
     "device pixels per picture-box pixel, 1 to 32; None: 2 for the linear codes, 1 for PDF417",
     applyScale},
    {"bar_height", "float | None", "None", noneByDefault,
     "the bars' height in inches (the linear codes), to the device pixel; None: 1 inch, for EAN "
     "the standard's 22.85 mm at the module's magnification",
     applyOptionalNumber<&Options::barHeight>},
    {"dpi", "float", "96.0", dpiByDefault,
     "picture-box pixels per inch, 1 to 14400; the image has dpi x scale device pixels per inch",
     applyResolution<&Options::dpi>},
    {"x_dimension", "float | None", "None", noneByDefault,
     "the module's width in millimetres (0.33 is an EAN at 100 %), made the nearest whole "
     "number of the printer's dots; given, dpi and scale are not read and the image states "
     "printer_dpi. Below one dot (or above 32, 256 for PDF417) raises halvorin.Error 5",
     applyXDimension},
    {"printer_dpi", "float", "300.0", printerDpiByDefault,
     "the printer's dots per inch for x_dimension, 1 to 14400",
     applyResolution<&Options::printerDpi>},
    {"font", "str | None", "None", noneByDefault,
     "the caption's font family; None: the symbology's (OCR-B for EAN where it is installed, a "
     "sans for the others). A family not installed raises halvorin.Error 5",
     applyFont},
    {"font_size", "float | None", "None", noneByDefault,
     "the caption's size in points, above 0 and at most 1000; None: in proportion to the module",
     applyFontSize},
    {"quiet_zone", "int | Literal['none'] | None", "None", noneByDefault,
     "the white around the symbol: None, the symbology's standard; \"none\", no margin (the "
     "drawing exactly as the library made it); N, N modules on each side the standard has one "
     "(0 to 1000)",
     applyQuietZone},
    {"check_character", "bool", "False", falseByDefault,
     "Code 39: append the modulo-43 check character", applyFlag<&Options::checkCharacter>},
    {"verify", "bool", "False", falseByDefault,
     "decode the image and raise halvorin.Error unless it reads back exactly the text",
     applyFlag<&Options::verify>},
    {"strict", "bool", "False", falseByDefault,
     "PDF417 with encoding=\"codepage\": a character code page 1252 cannot hold is an error, "
     "instead of a warning and \"?\"",
     applyFlag<&Options::strict>},
    {"encoding", "Literal['auto', 'utf8', 'codepage']", "'auto'", autoByDefault,
     "PDF417, how a str becomes bytes: \"auto\", every text reads back as written (the "
     "code page where a reader shows it alike without an ECI, code page 1252 under its ECI, else "
     "UTF-8 under ECI 26); \"utf8\", UTF-8 under ECI 26; \"codepage\", code page 1252 with \"?\" "
     "for any other character and no ECI",
     applyEncoding},
    {"level", "int | None", "None", noneByDefault,
     "PDF417: the error correction level, 0 to 8; None: the library's choice (lowered, with a "
     "warning, where the data would not fit)",
     applyOptionalWhole<&Options::level, 0, 8>},
    {"columns", "int | None", "None", noneByDefault, "PDF417: the data columns, 1 to 30",
     applyOptionalWhole<&Options::columns, 1, 30>},
    {"rows", "int | None", "None", noneByDefault, "PDF417: exactly this many rows, 3 to 90",
     applyOptionalWhole<&Options::rows, 3, 90>},
    {"row_height", "int | None", "None", noneByDefault,
     "PDF417: modules per row, 1 to 100; None: 4", applyOptionalWhole<&Options::rowHeight, 1, 100>},
    {"eci", "int | None", "None", noneByDefault,
     "PDF417 from bytes: the ECI (0 to 811799) that says how to read them; None: no ECI",
     applyOptionalWhole<&Options::eci, 0, 811799>},
    {"add_on", "str | None", "None", noneByDefault,
     "EAN-13, UPC-A, UPC-E and ISBN: the digits of an EAN-2 or EAN-5 add-on beside the symbol",
     applyAddOn},
    {"bearer_frame", "bool", "True", trueByDefault,
     "ITF-14: its bearer bars as a frame around the symbol (True) or as bars above and below",
     applyFlag<&Options::bearerFrame>},
});

}  // namespace halvorin::python
