// The checks of one element's data against its AI: the length of the whole and of each
// component, the character set of each, and the check digits, dates and times the table asks for.
#pragma once

#include <string_view>

#include "symbologies/gs1/element_string.h"

namespace halvorin::symbologies::gs1 {

// Throws EncodeError (source `source`) naming the AI and the position in `text`, the whole text
// the element came from, of the first fault found.
void validateElement(const Element& element, std::string_view text, std::u16string_view source);

}  // namespace halvorin::symbologies::gs1
