#include "symbologies/pdf417/divide_digits.h"

#include <algorithm>

#include "halvorin/runtime/error.h"

namespace halvorin::pdf417 {
namespace {

// Nine decimal digits always fit 32 bits, and so do their quotient and remainder.
constexpr std::size_t kStepDigits = 9;
// A remainder then has at most eight digits, leaving room for a new digit in every step.
constexpr std::int32_t kDivisorLimit = 100'000'000;

std::int32_t valueOf(std::string_view digits) {
  std::int32_t value = 0;
  for (char d : digits) value = value * 10 + (d - '0');
  return value;
}

}  // namespace

DigitQuotient DivideDigits(std::string_view dividend, std::int32_t divisor) {
  if (divisor == 0) runtime::raise(runtime::RuntimeError::DivisionByZero);
  if (divisor < 0 || divisor >= kDivisorLimit)
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);

  DigitQuotient result;
  std::string current(dividend.empty() ? std::string_view("0") : dividend);
  std::size_t carried = 0;  // digits of current that are the previous step's remainder
  bool firstStep = true;
  while (true) {
    const std::size_t taken = std::min(kStepDigits, current.size());
    const std::int32_t n = valueOf(std::string_view(current).substr(0, taken));
    const std::string rest = current.substr(taken);
    const std::string stepQuotient = std::to_string(n / divisor);
    if (!firstStep) {
      // The carried remainder is below the divisor, so each newly taken digit gives one
      // quotient digit, leading zeros included.
      result.quotient.append(taken - carried - stepQuotient.size(), '0');
    }
    result.quotient += stepQuotient;
    firstStep = false;

    const std::string remainderText = std::to_string(n % divisor);
    current = remainderText + rest;
    carried = remainderText.size();
    if (current.size() <= kStepDigits && valueOf(current) < divisor) {
      // The digits of rest that no step reached each stand below the divisor: quotient 0.
      result.quotient.append(rest.size(), '0');
      result.remainder = valueOf(current);
      return result;
    }
  }
}

}  // namespace halvorin::pdf417
