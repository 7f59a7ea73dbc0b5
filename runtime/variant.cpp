#include "halvorin/runtime/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/checked.h"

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

void Variant::releaseResource() noexcept {
  if (type_ == VarType::String) {
    value_.string.~basic_string();
  } else {
    value_.object.~ObjectRef();
  }
}

void Variant::copyResource(const Variant& other) {
  if (other.type_ == VarType::String) {
    new (&value_.string) std::u16string(other.value_.string);
  } else {
    new (&value_.object) ObjectRef(other.value_.object);
  }
}

void Variant::moveResource(Variant&& other) noexcept {
  if (other.type_ == VarType::String) {
    new (&value_.string) std::u16string(std::move(other.value_.string));
  } else {
    new (&value_.object) ObjectRef(std::move(other.value_.object));
  }
}

void Variant::mismatch() { raise(RuntimeError::TypeMismatch); }

bool Variant::operator==(const Variant& other) const noexcept {
  if (type_ != other.type_) return false;
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Missing:
      return true;
    case VarType::Integer:
      return value_.integer == other.value_.integer;
    case VarType::Long:
      return value_.long_ == other.value_.long_;
    case VarType::Single:
      return value_.single == other.value_.single;
    case VarType::Double:
      return value_.double_ == other.value_.double_;
    case VarType::String:
      return value_.string == other.value_.string;
    case VarType::Boolean:
      return value_.boolean == other.value_.boolean;
    case VarType::Object:
      return value_.object == other.value_.object;
    case VarType::ByRef:
      return value_.reference == other.value_.reference;
  }
  return false;
}

double Variant::toDoubleSlow() const {
  switch (type_) {
    case VarType::Empty:
      return 0.0;
    case VarType::Integer:
      return value_.integer;
    case VarType::Long:
      return value_.long_;
    case VarType::Single:
      return value_.single;
    case VarType::Double:
      return value_.double_;
    case VarType::Boolean:
      return value_.boolean ? -1.0 : 0.0;
    case VarType::String: {
      const std::u16string& s = value_.string;
      if (equalsIgnoringAsciiCase(s, u"True")) return -1.0;
      if (equalsIgnoringAsciiCase(s, u"False")) return 0.0;
      return parseNumber(s);
    }
    case VarType::ByRef:
      return target().toDouble();
    case VarType::Null:
      raise(RuntimeError::InvalidUseOfNull);
    case VarType::Object:
    case VarType::Missing:
      break;
  }
  raise(RuntimeError::TypeMismatch);
}

std::int16_t Variant::toIntegerSlow() const {
  if (type_ == VarType::ByRef) return target().toInteger();
  return roundToInteger<std::int16_t>(toDouble());
}

std::int32_t Variant::toLongSlow() const {
  if (type_ == VarType::ByRef) return target().toLong();
  return roundToInteger<std::int32_t>(toDouble());
}

float Variant::toSingleSlow() const {
  if (type_ == VarType::ByRef) return target().toSingle();
  const double d = toDouble();
  if (std::fabs(d) > std::numeric_limits<float>::max()) raise(RuntimeError::Overflow);
  return static_cast<float>(d);
}

bool Variant::toBooleanSlow() const {
  if (type_ == VarType::ByRef) return target().toBoolean();
  return toDouble() != 0.0;
}

std::u16string Variant::toString() const {
  switch (type_) {
    case VarType::Empty:
      return u"";
    case VarType::String:
      return value_.string;
    case VarType::Boolean:
      return value_.boolean ? u"True" : u"False";
    case VarType::Integer:
    case VarType::Long:
      return fromUtf8(std::to_string(toLong()));
    case VarType::Single:
    case VarType::Double: {
      // Up to 15 significant digits for a Double and 7 for a Single, as the runtime shows them.
      char buf[64];
      const int digits = type_ == VarType::Single ? 7 : 15;
      std::snprintf(buf, sizeof buf, "%.*G", digits, toDouble());
      return fromUtf8(buf);
    }
    case VarType::ByRef:
      return target().toString();
    case VarType::Null:
      raise(RuntimeError::InvalidUseOfNull);
    case VarType::Object:
    case VarType::Missing:
      break;
  }
  raise(RuntimeError::TypeMismatch);
}

ObjectRef Variant::toObject() const {
  if (type_ == VarType::ByRef) return target().toObject();
  if (type_ != VarType::Object) raise(RuntimeError::TypeMismatch);
  return value_.object;
}

}  // namespace halvorin::runtime
