// The facade's options as draw()'s keyword arguments: one row each, in Python's spelling.
#pragma once

#include <pybind11/pybind11.h>

#include <array>

#include "halvorin/halvorin.h"

namespace halvorin::python {

struct OptionSpec {
  const char* name;         // the keyword
  const char* type;         // its annotation, as halvorin.pyi writes it
  const char* defaultRepr;  // its default, as halvorin.pyi writes it
  pybind11::object (*defaultValue)();
  const char* doc;
  // Sets the option from the keyword's value; raises TypeError or ValueError, naming the option.
  void (*apply)(Options& options, pybind11::handle value, const char* name);
};

// A new field of Options is one row here (and one line of halvorin.pyi, which a test compares).
extern const std::array<OptionSpec, 8> kOptions;

}  // namespace halvorin::python
