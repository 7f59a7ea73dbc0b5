#include "symbologies/upc/module_run.h"

#include <cstddef>

#include "symbologies/upc/upc_tables.h"

namespace halvorin::symbologies::upc {

void appendPattern(LinearSymbol& symbol, std::string_view pattern, BarReach reach) {
  symbol.modules += pattern;
  for (const char module : pattern) {
    symbol.reach.push_back(module == '1' ? reach : BarReach::Normal);
  }
}

std::string_view digitPattern(char set, char digit) {
  const auto value = static_cast<std::size_t>(digit - '0');
  switch (set) {
    case 'A':
      return ean::patterns::kNumberSetA.at(value);
    case 'B':
      return ean::patterns::kNumberSetB.at(value);
    default:
      return ean::patterns::kNumberSetC.at(value);
  }
}

}  // namespace halvorin::symbologies::upc
