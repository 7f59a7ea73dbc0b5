// What a linear symbology beyond the component's five hands to whoever draws it: its modules,
// how far each bar reaches, the human-readable text and where it stands, and the quiet zones the
// standard asks for. An encoder fills it from the data alone (no surface, no resolution), so it
// can be tested and fuzzed by itself; the facade draws it on the picture box like the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halvorin::symbologies {

// How far a bar reaches down the symbol. Every module of a symbol is one of these.
enum class BarReach : std::uint8_t {
  Normal,  // the symbol's bar height
  Guard,   // longer than Normal by the symbology's guard extension (EAN/UPC guard bars)
  AddOn,   // an add-on's bar: it starts lower, below the add-on's own text, and ends with Normal
};

// One piece of human-readable text, placed in modules from the symbol's first module.
struct TextPiece {
  enum class Place : std::uint8_t {
    Below,       // under the bars, centred on `centre`
    BelowSmall,  // under the bars in a smaller size (UPC's number system and check digits)
    Above,       // above the bars (ISBN's text, an add-on's digits), centred on `centre`
  };
  std::string text;  // UTF-8
  double centre = 0;  // in modules from the left edge of the first module
  Place place = Place::Below;

  bool operator==(const TextPiece&) const = default;
};

// Bars drawn across the whole symbol above and below the data (ITF-14's bearer bars): a frame
// when `frame` is set, otherwise just a top and a bottom bar.
struct BearerBars {
  double width = 0;  // in modules; 0: none
  bool frame = false;

  bool operator==(const BearerBars&) const = default;
};

struct LinearSymbol {
  std::string modules;          // '1' a bar module, '0' a space module, left to right
  std::vector<BarReach> reach;  // one per module ('0' modules carry Normal)
  std::vector<TextPiece> text;
  int quietLeft = 10;           // the standard's quiet zone, in modules
  int quietRight = 10;
  double guardExtension = 0;    // in modules: how much longer a Guard bar is than a Normal one
  BearerBars bearers;
  // What a reader reports for this symbol, with its symbology identifier where one applies
  // (GS1-128: "]C1" and a group separator, 0x1D, where a function character 1 separates fields;
  // EAN/UPC: every digit with the check digit).
  std::string readBack;

  bool operator==(const LinearSymbol&) const = default;
};

}  // namespace halvorin::symbologies
