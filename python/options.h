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

void applyScale(Options& o, pybind11::handle value, const char* name);
void applyDpi(Options& o, pybind11::handle value, const char* name);
void applyQuietZone(Options& o, pybind11::handle value, const char* name);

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
inline pybind11::object dpiByDefault() { return pybind11::float_(96.0); }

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
     "the bars' height in inches (the linear codes); None: 1 inch. EAN takes the nearest step "
     "of 72 pixels",
     applyOptionalNumber<&Options::barHeight>},
    {"dpi", "float", "96.0", dpiByDefault,
     "picture-box pixels per inch, 1 to 14400; the image has dpi x scale device pixels per inch",
     applyDpi},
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
     "PDF417: a character the code page (Windows-1252) cannot hold is an error, instead of a "
     "warning and \"?\"",
     applyFlag<&Options::strict>},
});

}  // namespace halvorin::python
