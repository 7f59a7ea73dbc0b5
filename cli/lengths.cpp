#include "cli/lengths.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "cli/usage_error.h"

namespace halvorin::cli {
namespace {

constexpr std::array<std::pair<std::string_view, double>, 5> kUnits{{
    {"mm", 1.0},
    {"cm", 10.0},
    {"in", 25.4},
    {"mil", 0.0254},
    {"pt", 25.4 / 72.0},
}};

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

double parseLengthMm(const std::string& option, const std::string& value,
                     std::optional<double> bareUnitMm) {
  const std::string lower = lowerCase(value);
  std::size_t end = 0;
  while (end < lower.size() && (std::isdigit(static_cast<unsigned char>(lower[end])) ||
                                lower[end] == '.' || lower[end] == '+' || lower[end] == 'e')) {
    // An "e" is an exponent only between digits ("1e2"), not the start of a unit.
    if (lower[end] == 'e' &&
        (end + 1 >= lower.size() || !std::isdigit(static_cast<unsigned char>(lower[end + 1])))) {
      break;
    }
    ++end;
  }
  const std::string number = lower.substr(0, end);
  std::string unit = lower.substr(end);
  while (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
  const std::string units = "mm, cm, in, mil or pt";
  double parsed = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  if (number.empty() || ec != std::errc() || ptr != number.data() + number.size() ||
      !std::isfinite(parsed) || parsed <= 0) {
    throw UsageError{option + " needs a length above zero with its unit (" + units + "), not '" +
                     value + "'"};
  }
  if (unit.empty()) {
    if (bareUnitMm) return parsed * *bareUnitMm;
    throw UsageError{option + " needs a unit: '" + value + "mm', '" + value + "mil' or '" + value +
                     "in'"};
  }
  for (const auto& [name, mm] : kUnits) {
    if (unit == name) return parsed * mm;
  }
  throw UsageError{option + ": unknown unit '" + unit + "' in '" + value + "' (" + units + ")"};
}

}  // namespace halvorin::cli
