// The rule a Code 39 text must meet: every character one of the 43 data characters, once the
// asterisks are dropped.
#pragma once

#include <string_view>

#include "symbologies/code39/code39_state.h"

namespace halvorin::code39 {

inline constexpr std::u16string_view kErrorSource = u"Bar 39";
inline constexpr std::u16string_view kInvalidCharacter = u"An Invalid Character Found in Bar Text";

// Removes every "*" from DataText (they are start and stop characters, never data), then checks
// the rest and returns true. At the first character outside CharSet39 raises error kObjectError,
// source "Bar 39", "An Invalid Character Found in Bar Text". A text still longer than 32,767
// characters raises overflow (6) before any character is examined. Needs the tables of
// BuildCode39Table.
bool ValidateCode39Text(Code39State& state);

}  // namespace halvorin::code39
