#include "halvorin/runtime/error.h"

#include <string>

#include "halvorin/runtime/text.h"

namespace halvorin::runtime {

Error::Error(std::int32_t number, std::u16string source, std::u16string description)
    : number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      what_(toUtf8(description_)) {}

std::u16string_view describe(RuntimeError error) noexcept {
  switch (error) {
    case RuntimeError::InvalidProcedureCall:
      return u"Invalid procedure call or argument";
    case RuntimeError::Overflow:
      return u"Overflow";
    case RuntimeError::OutOfMemory:
      return u"Out of memory";
    case RuntimeError::SubscriptOutOfRange:
      return u"Subscript out of range";
    case RuntimeError::DivisionByZero:
      return u"Division by zero";
    case RuntimeError::TypeMismatch:
      return u"Type mismatch";
    case RuntimeError::ObjectNotSet:
      return u"Object variable or With block variable not set";
    case RuntimeError::InvalidUseOfNull:
      return u"Invalid use of Null";
    case RuntimeError::InvalidPropertyValue:
      return u"Invalid property value";
    case RuntimeError::NoSuchMember:
      return u"Object doesn't support this property or method";
    case RuntimeError::ArgumentNotOptional:
      return u"Argument not optional";
    case RuntimeError::WrongNumberOfArguments:
      return u"Wrong number of arguments or invalid property assignment";
  }
  return u"Application-defined or object-defined error";
}

void raise(RuntimeError error) {
  throw Error(static_cast<std::int32_t>(error), std::u16string(kLibrarySource),
              std::u16string(describe(error)));
}

void raiseObjectError(std::u16string_view source, std::u16string_view description) {
  throw Error(kObjectError, std::u16string(source), std::u16string(description));
}

}  // namespace halvorin::runtime
