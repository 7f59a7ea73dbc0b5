// The error object of the runtime: every failure the library reports is an Error carrying a
// number, a source and a description, thrown as a C++ exception and never caught inside the
// library.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "halvorin/export.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::runtime {

// The object-error base plus 513: the number of every error the library raises on its own.
inline constexpr std::int32_t kObjectError = static_cast<std::int32_t>(0x80040201u);

// The source of runtime errors raised by the library itself.
inline constexpr std::u16string_view kLibrarySource = u"Halvorin";

// The classic runtime error numbers the library raises.
enum class RuntimeError : std::int32_t {
  InvalidProcedureCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  DivisionByZero = 11,
  TypeMismatch = 13,
  ObjectNotSet = 91,
  InvalidUseOfNull = 94,
  InvalidPropertyValue = 380,
  NoSuchMember = 438,
  ArgumentNotOptional = 449,
  WrongNumberOfArguments = 450,
};

class Error : public std::exception {
 public:
  Error(std::int32_t number, std::u16string source, std::u16string description);

  std::int32_t number() const noexcept { return number_; }
  const std::u16string& source() const noexcept { return source_; }
  const std::u16string& description() const noexcept { return description_; }

  // The description in UTF-8.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  std::u16string source_;
  std::u16string description_;
  std::string what_;
};

// The classic description of a runtime error ("Overflow", "Subscript out of range", ...).
std::u16string_view describe(RuntimeError error) noexcept;

// Raises a runtime error with its classic description and the library as source.
[[noreturn]] void raise(RuntimeError error);

// Raises an error of the library's own (number kObjectError).
[[noreturn]] void raiseObjectError(std::u16string_view source, std::u16string_view description);

}  // namespace halvorin::runtime
HALVORIN_PUBLIC_END
