#include "halvorin/runtime/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "halvorin/runtime/checked.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::runtime {
namespace {

// A numeric string as the runtime reads one: optional spaces around a decimal number.
double parseNumber(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c > 0x7F) raise(RuntimeError::TypeMismatch);
    ascii.push_back(static_cast<char>(c));
  }
  const auto first = ascii.find_first_not_of(' ');
  const auto last = ascii.find_last_not_of(' ');
  if (first == std::string::npos) raise(RuntimeError::TypeMismatch);
  const std::string_view body(ascii.data() + first, last - first + 1);
  double value = 0;
  const char* begin = body.data();
  if (!body.empty() && body.front() == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, body.data() + body.size(), value);
  if (ec != std::errc() || end != body.data() + body.size()) raise(RuntimeError::TypeMismatch);
  return checkedReal(value);
}

}  // namespace

std::string_view typeName(VarType type) noexcept {
  switch (type) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::Integer:
      return "Integer";
    case VarType::Long:
      return "Long";
    case VarType::Single:
      return "Single";
    case VarType::Double:
      return "Double";
    case VarType::String:
      return "String";
    case VarType::Boolean:
      return "Boolean";
    case VarType::Object:
      return "Object";
    case VarType::Missing:
      return "Missing";
    case VarType::ByRef:
      return "ByRef";
  }
  return "Empty";
}

double Variant::toDouble() const {
  if (type() == VarType::ByRef) return target().toDouble();
  switch (type()) {
    case VarType::Empty:
      return 0.0;
    case VarType::Integer:
      return as<std::int16_t>();
    case VarType::Long:
      return as<std::int32_t>();
    case VarType::Single:
      return as<float>();
    case VarType::Double:
      return as<double>();
    case VarType::Boolean:
      return as<bool>() ? -1.0 : 0.0;
    case VarType::String: {
      const auto& s = as<std::u16string>();
      if (equalsIgnoringAsciiCase(s, u"True")) return -1.0;
      if (equalsIgnoringAsciiCase(s, u"False")) return 0.0;
      return parseNumber(s);
    }
    case VarType::Null:
      raise(RuntimeError::InvalidUseOfNull);
    case VarType::Object:
    case VarType::Missing:
    case VarType::ByRef:
      break;
  }
  raise(RuntimeError::TypeMismatch);
}

std::int16_t Variant::toInteger() const {
  if (type() == VarType::ByRef) return target().toInteger();
  if (type() == VarType::Integer) return as<std::int16_t>();
  return roundToInteger<std::int16_t>(toDouble());
}

std::int32_t Variant::toLong() const {
  if (type() == VarType::ByRef) return target().toLong();
  if (type() == VarType::Long) return as<std::int32_t>();
  if (type() == VarType::Integer) return as<std::int16_t>();
  return roundToInteger<std::int32_t>(toDouble());
}

float Variant::toSingle() const {
  if (type() == VarType::ByRef) return target().toSingle();
  if (type() == VarType::Single) return as<float>();
  const double d = toDouble();
  if (std::fabs(d) > std::numeric_limits<float>::max()) raise(RuntimeError::Overflow);
  return static_cast<float>(d);
}

bool Variant::toBoolean() const {
  if (type() == VarType::ByRef) return target().toBoolean();
  if (type() == VarType::Boolean) return as<bool>();
  return toDouble() != 0.0;
}

std::u16string Variant::toString() const {
  if (type() == VarType::ByRef) return target().toString();
  switch (type()) {
    case VarType::Empty:
      return u"";
    case VarType::String:
      return as<std::u16string>();
    case VarType::Boolean:
      return as<bool>() ? u"True" : u"False";
    case VarType::Integer:
    case VarType::Long:
      return fromUtf8(std::to_string(toLong()));
    case VarType::Single:
    case VarType::Double: {
      // Up to 15 significant digits for a Double and 7 for a Single, as the runtime shows them.
      char buf[64];
      const int digits = type() == VarType::Single ? 7 : 15;
      std::snprintf(buf, sizeof buf, "%.*G", digits, toDouble());
      return fromUtf8(buf);
    }
    case VarType::Null:
      raise(RuntimeError::InvalidUseOfNull);
    case VarType::Object:
    case VarType::Missing:
    case VarType::ByRef:
      break;
  }
  raise(RuntimeError::TypeMismatch);
}

ObjectRef Variant::toObject() const {
  if (type() == VarType::ByRef) return target().toObject();
  if (type() != VarType::Object) raise(RuntimeError::TypeMismatch);
  return as<ObjectRef>();
}

}  // namespace halvorin::runtime
