// ISBN: a book's number, ISBN-13 or the older ISBN-10, drawn as the EAN-13 symbol of its
// ISBN-13 (prefix 978 or 979) with "ISBN 978-…" above the bars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::isbn {

struct ISBN {
  std::string ean13;    // the 13 digits of the EAN-13 symbol, check digit included
  std::string caption;  // what stands above the bars: "ISBN 978-3-16-148410-0"
};

// Reads an ISBN-13 or ISBN-10 (UTF-8), optionally after "ISBN" and a space or colon, its groups
// optionally separated by hyphens or spaces; an ISBN-10 may end in the check character X. The
// caption keeps the groups as written (an ISBN-10's, after 978, with the new check digit);
// without them it separates the prefix only, since where the other groups end depends on the
// ranges the ISBN agency gives out. Refuses (source "ISBN") characters that are neither digits
// nor separators, a number of digits other than 10 and 13, separators out of place, an ISBN-13
// that does not begin with 978 or 979 and a wrong check digit.
ISBN parseISBN(std::string_view text);

// The EAN-13 symbol of the ISBN with its caption above the bars and, with `addOn`, an EAN-2 or
// EAN-5 (a price, on books) after the standard gap.
LinearSymbol encodeISBN(std::string_view text,
                        std::optional<std::string_view> addOn = std::nullopt);

}  // namespace halvorin::symbologies::isbn
