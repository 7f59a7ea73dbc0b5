// One call of a quenBarcode method as data, and the ways a host makes it: directly through the
// C++ class, late-bound by name on the object createQuenBarcode() makes, late-bound on the object
// the exported class factory makes, and through that object's direct call table. Every way
// raises the method's error as a runtime::Error, so that a test can make one call four ways and
// compare what happened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "halvorin/runtime/variant.h"

namespace halvorin::testing {

enum class Method { Code128, Code39, EAN13, EAN8, PDF417 };

// "Code128", "Code39", "EAN13", "EAN8", "pdf417": the member names of the type library.
std::u16string_view methodName(Method method) noexcept;

struct MethodCall {
  Method method = Method::Code128;
  double barHeight = 1;           // inches, for Code128 and Code39
  std::int16_t eanBarHeight = 1;  // inches, for EAN13 and EAN8 (a 16-bit integer there)
  std::u16string text;
  bool withCheckSum = false;  // Code39 only
  bool hasCaption = false;    // all but pdf417
};

enum class Path { Direct, LateBound, FactoryLateBound, CallTable };

// "direct", "late-bound", "factory late-bound", "call table".
std::string_view pathName(Path path) noexcept;

// Makes the call on `surface` (which may be empty). A status other than success or a raised
// error from the call table arrives as a runtime::Error with that status as its number and the
// source "call table".
void makeCall(Path path, const MethodCall& call, runtime::ObjectRef surface);

}  // namespace halvorin::testing
