// What a call of a quenBarcode method must do, worked out from its arguments alone, as the
// methods' descriptions give it: the surface operations in order (kind and member) on a surface
// that has every member and takes every value, and the error that ends the call, if any. The
// checks compare a recorded call with it; the values of the operations are checked there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/error.h"
#include "support/method_call.h"

namespace halvorin::testing {

struct ExpectedError {
  std::int32_t number;
  std::u16string source;
  std::u16string description;

  static ExpectedError of(runtime::RuntimeError error);
  static ExpectedError object(std::u16string_view source, std::u16string_view description);
  bool operator==(const ExpectedError&) const = default;
};

// "6 (Halvorin) Overflow".
std::string describe(const ExpectedError& error);

struct ExpectedOperation {
  runtime::Invoke kind;
  std::u16string_view member;
};

struct ExpectedCourse {
  std::vector<ExpectedOperation> operations;
  // Raised once the operations above are made; none: the call succeeds.
  std::optional<ExpectedError> error;
  // pdf417: whether a text fits is the encoder's to find out. These say when it may refuse the
  // text (before any operation) as too long for a symbol, or overflow its 16-bit counters.
  bool mayBeTooLong = false;
  bool mayOverflow = false;
  // Code128 and Code39: the number of symbol values, start and stop included.
  std::size_t symbolValues = 0;
};

ExpectedCourse expectedCourse(const MethodCall& call);

// The Code 39 text as it is encoded and printed: without its asterisks.
std::u16string withoutAsterisks(std::u16string_view text);

}  // namespace halvorin::testing
