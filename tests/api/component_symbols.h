// One symbol of each symbology the component draws, with what a reader reports of it: the
// cases the facade's writers (SVG, PDF) are checked on.
#pragma once

#include <ostream>
#include <string>

#include "halvorin/halvorin.h"

namespace halvorin::testing {

struct ComponentSymbol {
  Symbology symbology;
  std::string text;
  std::string reading;
};

inline std::ostream& operator<<(std::ostream& out, const ComponentSymbol& s) {
  return out << nameOf(s.symbology) << " " << s.text;
}

inline const ComponentSymbol kComponentSymbols[] = {
    {Symbology::Code128, "AB12cd", "AB12cd"},
    {Symbology::Code39, "CODE-39", "CODE-39"},
    {Symbology::EAN13, "400638133393", "4006381333931"},
    {Symbology::EAN8, "9638507", "96385074"},
    {Symbology::PDF417, "Halvorin PDF417, 2026-12-24", "Halvorin PDF417, 2026-12-24"},
};

}  // namespace halvorin::testing
