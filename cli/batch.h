// `halvorin batch`: one symbol for every line of a file, drawn on every core.
#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace halvorin::cli {

// Draws the symbol of every non-empty line of host.input (standard input for "-") into the
// folder host.output, in the symbology and with the options of the command line, as LINE.png (or
// .svg), the line numbers padded to one width so that the files sort in order. A line that fails is
// reported on `err` with its number and the library's error, and the others are still drawn. Ends
// with a summary on `err`; shows a progress bar there when it is a terminal. Returns the exit
// status: 1 when a line failed.
int runBatch(const CommandLine& commandLine, std::ostream& err);

}  // namespace halvorin::cli
