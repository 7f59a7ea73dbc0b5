// halvorin.Error carries the facade's fields; the translator raises it for halvorin::Error.
#include "errors.h"

#include <pybind11/eval.h>

#include <string>

#include "binding.h"

namespace py = pybind11;

namespace halvorin::python {
namespace {

// Written in Python so that the classes are ordinary Python classes: subclassable, picklable,
// with the attributes users read in an `except` block.
constexpr const char* kClasses = R"(
class Error(Exception):
    """An error of the library, or of a request it refused.

    number       the error's number, as the library raises it: the runtime's classic numbers
                 (5 "Invalid procedure call", 6 "Overflow", ...) or the library's own
                 (-2147221503, that is 0x80040201 as a signed 32-bit number)
    source       who raised it ("Halvorin", or the component's module)
    description  the library's message
    detail       what the description does not say (which character, which limit, what to
                 change); may be empty
    position     the offending character's position in the text, 1 for the first (Unicode
                 characters, or bytes for PDF417 from bytes), or None
    character    that character, or None
    """

    def __init__(self, number, source, description, detail="", position=None, character=None):
        super().__init__(number, source, description, detail, position, character)
        self.number = number
        self.source = source
        self.description = description
        self.detail = detail
        self.position = position
        self.character = character

    def __str__(self):
        return f"{self.description}: {self.detail}" if self.detail else self.description


class HalvorinWarning(UserWarning):
    """Something worth telling about a symbol that was drawn all the same.

    kind is "not_scannable" (an empty text, or a drawing no scanner reads), "substituted"
    (PDF417 drew "?" for characters outside its code page), "bar_height_rounded" (a short
    EAN-13's bars could not be made the height asked), "level_lowered" (PDF417 has less error
    correction than asked, so that the data fits) or "x_dimension_out_of_range" (the module
    lies outside what the symbology's standard permits).
    """

    def __init__(self, message, kind=None):
        super().__init__(message)
        self.kind = kind
)";

// Owned by the module for the life of the process (never released: the interpreter may be
// gone when static objects are destroyed).
py::handle errorClass;
py::handle warningClass;

const char* kindName(Warning::Kind kind) {
  switch (kind) {
    case Warning::Kind::NotScannable:
      return "not_scannable";
    case Warning::Kind::Substituted:
      return "substituted";
    case Warning::Kind::BarHeightRounded:
      return "bar_height_rounded";
    case Warning::Kind::LevelLowered:
      return "level_lowered";
    case Warning::Kind::XDimensionOutOfRange:
      return "x_dimension_out_of_range";
  }
  return "unknown";
}

// A description or detail that is not valid UTF-8 still reaches the user, never a decode error.
py::str text(const std::string& utf8) {
  PyObject* s = PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  if (!s) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

void raise(const Error& e) {
  py::object position = e.position() ? py::int_(*e.position()) : py::object(py::none());
  py::object character = py::none();
  if (e.character()) {
    const auto code = static_cast<Py_UCS4>(*e.character());
    PyObject* c = code <= 0x10FFFF ? PyUnicode_FromOrdinal(static_cast<int>(code)) : nullptr;
    if (c) character = py::reinterpret_steal<py::object>(c);
    PyErr_Clear();
  }
  py::object error = errorClass(e.number(), text(e.source()), text(e.description()),
                                text(e.detail()), position, character);
  PyErr_SetObject(errorClass.ptr(), error.ptr());
}

}  // namespace

void warnAbout(const Image& image) {
  if (image.warnings().empty()) return;
  py::object warn = py::module_::import("warnings").attr("warn");
  for (const Warning& w : image.warnings()) {
    // Called from C, stacklevel 1 is the Python line that called draw.
    warn(warningClass(text(w.message), kindName(w.kind)), py::arg("stacklevel") = 1);
  }
}

void bindErrors(py::module_& m) {
  py::exec(kClasses, m.attr("__dict__"));
  errorClass = py::object(m.attr("Error")).release();
  warningClass = py::object(m.attr("HalvorinWarning")).release();
  for (const char* name : {"Error", "HalvorinWarning"})
    m.attr(name).attr("__module__") = "halvorin";
  // NOLINTNEXTLINE(performance-unnecessary-value-param): pybind11's translators take it by value
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const Error& e) {
      raise(e);
    }
  });
}

}  // namespace halvorin::python
