// Finds font files by family name through fontconfig, with our own font folders added (found
// relative to the library itself, so an install can be moved). Shared by all threads: lookups
// are serialised and their answers kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace halvorin::picturebox {

// A font file that holds a family's face.
struct FontFace {
  std::string path;
  int index = 0;          // the face within the file
  std::u16string family;  // as the font spells it
  bool bold = false;      // the weight that was asked for
  // A barcode font painted from its modules (module_font.h): each line this many modules high
  // instead of the font's own line height; 0 keeps the font's.
  int moduleRows = 0;
};

// The scalable face of `family` (compared without regard to case) at the regular or bold
// weight, or null when no font of that family exists. fontconfig always answers with some
// font; an answer of another family counts as none.
std::shared_ptr<const FontFace> findFontFamily(std::u16string_view family, bool bold);

}  // namespace halvorin::picturebox
