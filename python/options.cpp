// Each keyword's conversion: Python's types and Python's errors (TypeError for a value of the
// wrong type, ValueError for one out of range), so that a bad option never reaches the library.
// The ranges are the facade's own; the tests draw at their edges.
#include "options.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "halvorin/option_limits.h"

namespace py = pybind11;

namespace halvorin::python {
namespace {

std::string typeName(py::handle value) { return py::str(value.get_type().attr("__name__")); }

[[noreturn]] void wrongType(const char* name, const char* wanted, py::handle value) {
  throw py::type_error(std::string(name) + " must be " + wanted + ", not " + typeName(value));
}

}  // namespace

bool flag(py::handle value, const char* name) {
  // bool, or an int as Python's own flags take (closefd=1); not any object with a truth value,
  // which would make caption="no" true.
  if (!PyLong_Check(value.ptr())) wrongType(name, "a bool", value);
  return PyObject_IsTrue(value.ptr()) == 1;
}

long wholeNumber(py::handle value, const char* name, const char* wanted, long low, long high,
                 const char* unit) {
  // An int or anything with __index__ (numpy's integers); a float is refused as range() does.
  if (PyFloat_Check(value.ptr()) || !PyIndex_Check(value.ptr())) wrongType(name, wanted, value);
  int overflow = 0;
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  const long n = PyLong_AsLongAndOverflow(index.ptr(), &overflow);
  if (overflow != 0 || n < low || n > high) {
    throw py::value_error(std::string(name) + " must be from " + std::to_string(low) + " to " +
                          std::to_string(high) + unit + ", not " + std::string(py::repr(value)));
  }
  return n;
}

double realNumber(py::handle value, const char* name, const char* wanted) {
  // A float, an int, or a number with __float__ (numpy's floats, Decimal); not a string.
  if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) || PyBool_Check(value.ptr()) ||
      (!PyFloat_Check(value.ptr()) && !PyIndex_Check(value.ptr()) &&
       !PyObject_HasAttrString(value.ptr(), "__float__"))) {
    wrongType(name, wanted, value);
  }
  const double x = PyFloat_AsDouble(value.ptr());
  if (x == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  if (!std::isfinite(x)) throw py::value_error(std::string(name) + " must be a finite number");
  return x;
}

void applyScale(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;  // the symbology's default
  o.scale = static_cast<int>(
      wholeNumber(v, name, "an int or None", limits::kScale.least, limits::kScale.most));
}

void checkResolution(double dpi, py::handle v, const char* name) {
  if (dpi < limits::kDpi.least || dpi > limits::kDpi.most) {
    throw py::value_error(std::string(name) + " must lie between " +
                          std::to_string(limits::kDpi.least) + " and " +
                          std::to_string(limits::kDpi.most) + ", not " + std::string(py::repr(v)));
  }
}

void applyXDimension(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;
  const double mm = realNumber(v, name, "a number or None");
  if (mm <= 0) {
    throw py::value_error(std::string(name) + " must be above 0 mm, not " +
                          std::string(py::repr(v)));
  }
  o.xDimension = mm;
}

// The str's own UTF-8, which Python keeps with the str: the call holds its argument until draw
// returns (with the GIL released too), and draw copies it.
void applyFont(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;
  if (!PyUnicode_Check(v.ptr())) wrongType(name, "a str or None", v);
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(v.ptr(), &size);  // lone surrogates raise
  if (!utf8) throw py::error_already_set();
  if (size == 0 || std::strlen(utf8) != static_cast<std::size_t>(size)) {
    throw py::value_error(std::string(name) + " must name a font family, not " +
                          std::string(py::repr(v)));
  }
  o.captionFont = utf8;
}

// As the font: the str's own UTF-8, held by the call while draw runs; draw copies it.
void applyAddOn(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;
  if (!PyUnicode_Check(v.ptr())) wrongType(name, "a str of digits or None", v);
  const char* utf8 = PyUnicode_AsUTF8(v.ptr());  // lone surrogates raise
  if (!utf8) throw py::error_already_set();
  o.addOn = utf8;
}

void applyFontSize(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;
  const double points = realNumber(v, name, "a number or None");
  if (points <= 0 || points > 1000) {
    throw py::value_error(std::string(name) + " must lie above 0 and at most 1000 points, not " +
                          std::string(py::repr(v)));
  }
  o.captionPoints = points;
}

void applyEncoding(Options& o, py::handle v, const char* name) {
  if (!PyUnicode_Check(v.ptr())) wrongType(name, "a str", v);
  std::string s = v.cast<std::string>();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "auto") {
    o.encoding = TextEncoding::Auto;
  } else if (s == "utf8") {
    o.encoding = TextEncoding::Utf8;
  } else if (s == "codepage") {
    o.encoding = TextEncoding::CodePage;
  } else {
    throw py::value_error(std::string(name) + " must be \"auto\", \"utf8\" or \"codepage\", not " +
                          std::string(py::repr(v)));
  }
}

// None (or omitted): the symbology's standard; "none": no margin at all, the drawing as the
// library made it; N: N modules on each side the standard has one (0 keeps the white the
// drawing already has and adds none).
void applyQuietZone(Options& o, py::handle v, const char* name) {
  if (v.is_none()) return;
  if (PyUnicode_Check(v.ptr())) {
    std::string s = v.cast<std::string>();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s != "none") {
      throw py::value_error(std::string(name) + " must be None, \"none\" or " +
                            std::to_string(limits::kQuietZoneModules.least) + " to " +
                            std::to_string(limits::kQuietZoneModules.most) + " modules, not " +
                            std::string(py::repr(v)));
    }
    o.quietZone = QuietZone::none();
    return;
  }
  o.quietZone = QuietZone::modules(static_cast<int>(
      wholeNumber(v, name, "None, \"none\" or an int", limits::kQuietZoneModules.least,
                  limits::kQuietZoneModules.most, " modules")));
}

}  // namespace halvorin::python
