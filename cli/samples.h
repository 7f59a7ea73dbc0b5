// The sample sheet: a few symbols of every symbology, each saved as a PNG file.
#pragma once

#include <ostream>
#include <string>

namespace halvorin::cli {

// Draws the samples into `folder` (made if missing) at `dpi`, naming each file on `progress`.
// Returns the number of files written.
int writeSamples(const std::string& folder, double dpi, std::ostream& progress);

}  // namespace halvorin::cli
