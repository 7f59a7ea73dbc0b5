#include "cli/option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "cli/usage_error.h"

namespace halvorin::cli {
namespace {

// The edit distance between two names, for suggestions.
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string boundText(double bound) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", bound);
  return text;
}

double number(const std::string& option, const std::string& value) {
  double parsed = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, parsed);
  if (value.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) {
    throw UsageError{option + " needs a number, not '" + value + "'"};
  }
  return parsed;
}

double numberWithin(const std::string& option, const std::string& value, Bounds<double> bounds) {
  const double parsed = number(option, value);
  if (parsed < bounds.least || parsed > bounds.most) {
    throw UsageError{option + " must lie between " + boundText(bounds.least) + " and " +
                     boundText(bounds.most)};
  }
  return parsed;
}

int wholeNumber(const std::string& option, const std::string& value, Bounds<double> bounds) {
  int parsed = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, parsed);
  if (value.empty() || result.ec != std::errc() || result.ptr != end || parsed < bounds.least ||
      parsed > bounds.most) {
    throw UsageError{option + " needs a whole number from " + boundText(bounds.least) + " to " +
                     boundText(bounds.most) + ", not '" + value + "'"};
  }
  return parsed;
}

std::string suggestion(std::string_view given, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(2, given.size() / 3) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t d = distance(given, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best.empty() ? std::string() : "; did you mean '" + best + "'?";
}

}  // namespace halvorin::cli
