#include <algorithm>

#include "symbologies/gs1/gs1_ai_table.h"

namespace halvorin::symbologies::gs1 {

int AiEntry::minLength() const {
  int length = 0;
  for (std::size_t i = 0; i < componentCount; ++i) {
    if (!components[i].optional) length += components[i].minLength;
  }
  return length;
}

int AiEntry::maxLength() const {
  int length = 0;
  for (std::size_t i = 0; i < componentCount; ++i) length += components[i].maxLength;
  return length;
}

const AiEntry* findApplicationIdentifier(std::string_view ai) {
  const std::span<const AiEntry> table = applicationIdentifiers();
  const auto found =
      std::lower_bound(table.begin(), table.end(), ai,
                       [](const AiEntry& entry, std::string_view key) { return entry.ai < key; });
  return found != table.end() && found->ai == ai ? &*found : nullptr;
}

}  // namespace halvorin::symbologies::gs1
