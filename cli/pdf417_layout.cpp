#include "cli/pdf417_layout.h"

#include <cstdio>

#include "halvorin/halvorin.h"

namespace halvorin::cli {

std::string describeLayout(const Pdf417Layout& layout) {
  std::string line = "halvorin: PDF417 level " + std::to_string(layout.level) + ", " +
                     std::to_string(layout.columns) +
                     (layout.columns == 1 ? " column, " : " columns, ") +
                     std::to_string(layout.rows) + " rows, " + std::to_string(layout.codewords) +
                     " codewords (" + std::to_string(layout.dataCodewords) + " of data)";
  if (layout.eci) {
    char eci[16];
    std::snprintf(eci, sizeof eci, "%06d", static_cast<int>(*layout.eci));
    line += std::string(", ECI ") + eci;
  }
  if (layout.levelLowered) line += ", level lowered to fit";
  return line + "\n";
}

}  // namespace halvorin::cli
