// The two- and five-digit add-ons (EAN-2, EAN-5) of EAN-13, UPC-A and UPC-E: a short symbol of
// their own, read after the main symbol across a gap, with their digits printed above them.
#pragma once

#include <string_view>

#include "symbologies/linear_symbol.h"

namespace halvorin::symbologies::upc {

// The white between a main symbol and its add-on, in modules: the least the standard allows,
// which is the main symbol's own right quiet zone (7 after EAN-13 and UPC-E, 9 after UPC-A).
inline constexpr int kEAN13AddOnGap = 7;
inline constexpr int kUPCAAddOnGap = 9;
inline constexpr int kUPCEAddOnGap = 7;
// The quiet zone after an add-on.
inline constexpr int kAddOnQuietRight = 5;

// The add-on for `digits`: 2 digits make an EAN-2, 5 an EAN-5. Its bars reach AddOn, its digits
// stand above it; alone it has the least gap as its left quiet zone. Refuses any other length
// and any character that is not a digit.
LinearSymbol encodeAddOn(std::string_view digits);

// Appends `addOn` (from encodeAddOn) to `symbol` after `gap` space modules: its modules, reach
// and text follow the symbol's, the right quiet zone becomes the add-on's, and what a reader
// reports is the symbol's digits, a space and the add-on's.
void appendAddOn(LinearSymbol& symbol, const LinearSymbol& addOn, int gap);

}  // namespace halvorin::symbologies::upc
