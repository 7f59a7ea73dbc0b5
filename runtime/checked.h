// Overflow-checked integer arithmetic in the widths the library computes with, and the runtime's
// real-to-integer conversion (to the nearest, halves to the even neighbour). A result outside
// its type raises the overflow error (6); nothing wraps and nothing is undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "halvorin/runtime/error.h"

namespace halvorin::runtime {

template <typename T>
[[nodiscard]] T checkedAdd(T a, T b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) raise(RuntimeError::Overflow);
  return r;
}

template <typename T>
[[nodiscard]] T checkedSub(T a, T b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) raise(RuntimeError::Overflow);
  return r;
}

template <typename T>
[[nodiscard]] T checkedMul(T a, T b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) raise(RuntimeError::Overflow);
  return r;
}

// Narrows any integer to T, raising overflow when it does not fit.
template <typename T, typename U>
[[nodiscard]] T checkedNarrow(U value) {
  T r;
  if (__builtin_add_overflow(value, U{0}, &r)) raise(RuntimeError::Overflow);
  return r;
}

// A floating-point result that is not finite raises the overflow error, as the runtime's
// floating-point checks do.
[[nodiscard]] inline double checkedReal(double value) {
  if (!std::isfinite(value)) raise(RuntimeError::Overflow);
  return value;
}

// Rounds to the nearest integer, halves to the even neighbour, and narrows to T.
template <typename T>
[[nodiscard]] T roundToInteger(double value) {
  if (!std::isfinite(value)) raise(RuntimeError::Overflow);
  const double rounded = std::nearbyint(value);  // the default rounding mode is to-nearest-even
  if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<T>::max())) {
    raise(RuntimeError::Overflow);
  }
  return static_cast<T>(rounded);
}

}  // namespace halvorin::runtime
