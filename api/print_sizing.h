// The picture box's resolution and scale for a draw: as the options give them, or, for a module
// of a given width, what makes the module a whole number of printer dots.
#pragma once

#include <vector>

#include "halvorin/halvorin.h"

namespace halvorin::api {

struct Sizing {
  double drawDpi;    // the picture box's pixels per inch while it draws
  int scale;         // device pixels per picture-box pixel
  double statedDpi;  // picture-box pixels per inch as the image states them (its PNG, its SVG)
  int moduleDots;    // device pixels per module
};

// Throws Error 5 for an X-dimension below one printer dot or wider than the picture box draws;
// warns when the module leaves the symbology's recommended range.
Sizing sizingOf(Symbology symbology, const Options& options, std::vector<Warning>& warnings);

// EAN's nominal module, 0.330 mm: 100 % magnification.
inline constexpr double kEanNominalModuleMm = 0.330;

}  // namespace halvorin::api
