// What --verbose tells of a PDF417 symbol: the level, columns, rows and codewords it was drawn
// with.
#pragma once

#include <string>

namespace halvorin {
struct Pdf417Layout;
}  // namespace halvorin

namespace halvorin::cli {

// "halvorin: PDF417 level 2, 3 columns, 4 rows, 12 codewords (5 of data)", the ECI after it when
// there is one, and a line break.
std::string describeLayout(const Pdf417Layout& layout);

}  // namespace halvorin::cli
