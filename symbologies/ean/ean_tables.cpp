#include "symbologies/ean/ean_tables.h"

namespace halvorin::ean {
namespace {

using symbologies::viewsOf;
using symbologies::widenPatterns;

constexpr std::size_t kDigitModules = 7;
constexpr std::size_t kLeftHalfDigits = 6;

constexpr auto kLStorage = widenPatterns<kDigitModules>(patterns::kNumberSetA);
constexpr auto kGStorage = widenPatterns<kDigitModules>(patterns::kNumberSetB);
constexpr auto kRStorage = widenPatterns<kDigitModules>(patterns::kNumberSetC);
// Number set A is odd parity, number set B even.
constexpr auto kParityStorage = widenPatterns<kLeftHalfDigits>(
    patterns::kEAN13LeftSets, [](char set) { return set == 'A' ? kOddParity : kEvenParity; });

constexpr auto kLPatterns = viewsOf(kLStorage);
constexpr auto kGPatterns = viewsOf(kGStorage);
constexpr auto kRPatterns = viewsOf(kRStorage);
constexpr auto kParityPatterns = viewsOf(kParityStorage);

}  // namespace

void BuildEANTables(EANState& state) {
  state.LPatterns = kLPatterns;
  state.GPatterns = kGPatterns;
  state.RPatterns = kRPatterns;
  state.ParityPatterns = kParityPatterns;
}

}  // namespace halvorin::ean
