// SVG output of a picture that holds vectors (a picture box that records vectors gives them;
// framing.h keeps them when it frames a picture). The view box is the picture's area in the
// surface's pixels, and its size in inches is that area at `dpi` surface pixels per inch. Lines
// are rectangles, text is the glyphs' outlines as paths (each glyph shape defined once), so the
// file needs no font on the viewer's side; a pasted raster picture is embedded as PNG.
//
// A picture without vectors, or a density that is not a positive finite number, raises 5.
#pragma once

#include <string>

#include "halvorin/image/picture.h"

namespace halvorin::picturebox {

std::string encodeSvg(const Picture& picture, double dpi);

}  // namespace halvorin::picturebox
