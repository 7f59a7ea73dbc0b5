// Lengths on the command line: a number with its unit, as a label's drawing states it.
#pragma once

#include <optional>
#include <string>

namespace halvorin::cli {

// Millimetres in `value`: "0.33mm", "13mil", "0.013in", "1.5cm" (units in any case, spaces
// allowed before the unit). Without a unit, `bareUnitMm` millimetres per unit if given, else
// UsageError. A value that is not a finite number above zero throws UsageError naming `option`.
double parseLengthMm(const std::string& option, const std::string& value,
                     std::optional<double> bareUnitMm = std::nullopt);

}  // namespace halvorin::cli
