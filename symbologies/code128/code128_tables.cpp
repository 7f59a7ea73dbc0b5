#include "symbologies/code128/code128_tables.h"

#include <algorithm>
#include <array>

#include "symbologies/wide_patterns.h"

namespace halvorin::code128 {
namespace {

static_assert(kCharSetB.size() == 95);

// The patterns of values 0 to 105, then the stop pattern held as two entries: its first 11
// modules (106) and its final bar of 2 modules (107).
constexpr std::array<std::string_view, 108> kModulePatterns = [] {
  std::array<std::string_view, 108> all{};
  std::copy(patterns::kValuePatterns.begin(), patterns::kValuePatterns.end(), all.begin());
  all[kStop] = patterns::kStopPattern.substr(0, patterns::kValueModules);
  all[kStopEnd] = patterns::kStopPattern.substr(patterns::kValueModules);
  return all;
}();
constexpr auto kPatternStorage =
    symbologies::widenPatterns<patterns::kValueModules>(kModulePatterns);
constexpr auto kSymbolPatterns = symbologies::viewsOf(kPatternStorage);

}  // namespace

void BuildCode128Table(Code128State& state) {
  state.CharSetB = kCharSetB;
  state.SymbolPatterns = kSymbolPatterns;
}

}  // namespace halvorin::code128
