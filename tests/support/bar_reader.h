// Reads a bar-drawn symbol back from its modules (true for a bar), as a scanner would from the
// bars and spaces, with the tables of the standards written out here: Code 128 (code sets B and
// C), Code 39 with or without its check character, EAN-13 and EAN-8. Each gives the text the
// symbol holds after its check character or digit was verified, or nothing and why not.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halvorin::testing {

using Modules = std::vector<bool>;

// The data characters (start, code changes, check and stop taken off).
std::optional<std::u16string> readCode128(const Modules& modules, std::string& why);

// The data characters, without the start and stop characters and the check character; one
// space module between two characters.
std::optional<std::u16string> readCode39(const Modules& modules, bool withCheckCharacter,
                                         std::string& why);

// All digits, the EAN-13 leading digit and the check digit included.
std::optional<std::u16string> readEAN(const Modules& modules, std::string& why);

}  // namespace halvorin::testing
