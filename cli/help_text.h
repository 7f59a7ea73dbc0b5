// The prose of the help around the options: the synopsis, the footers, and the layout of the
// lines (the manual page is written from this help, so each heading becomes a section of it).
#pragma once

#include <memory>

namespace CLI {
class Formatter;
}

namespace halvorin::cli {

extern const char* const kSynopsis;       // the whole program's usage lines
extern const char* const kSymbolFooter;   // after each symbol command's options, and the program's
extern const char* const kProgramFooter;  // examples, exit status, environment, files
extern const char* const kBatchFooter;    // after batch's options

// Help lines kept within 80 columns: descriptions are wrapped beside their names.
std::shared_ptr<CLI::Formatter> wrappingFormatter();

}  // namespace halvorin::cli
