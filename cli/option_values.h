// The values of options as typed, read into numbers and names; a value that is not one throws
// UsageError with a message that names the option and says what it takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "halvorin/option_limits.h"

namespace halvorin::cli {

std::string lowerCase(std::string text);

// A bound as the help and the messages write it: "1", "14400", "203.2".
std::string boundText(double bound);

// A finite number ("300", "203.2", "1e3"): "--dpi needs a number, not 'abc'".
double number(const std::string& option, const std::string& value);

// A number within the bounds: "--dpi must lie between 1 and 14400".
double numberWithin(const std::string& option, const std::string& value, Bounds<double> bounds);

// A whole number within the bounds, digits only: "--scale needs a whole number from 1 to 32, not
// '2.5'".
int wholeNumber(const std::string& option, const std::string& value, Bounds<double> bounds);

// "; did you mean 'X'?" for the nearest candidate within a few edits, or nothing.
std::string suggestion(std::string_view given, const std::vector<std::string>& candidates);

}  // namespace halvorin::cli
