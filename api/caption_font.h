// The caption's font, which the host chooses: the methods print in whatever font their surface
// holds, so the facade sets its picture box's font before the call (not through the surface the
// method gets, whose trace stays the method's own).
#pragma once

#include "halvorin/halvorin.h"
#include "halvorin/picturebox/picture_box.h"

namespace halvorin::api {

// The em of the caption in modules: the picture box's default font at 96 dpi, 8 points on a
// module of one pixel, so a caption keeps its proportion to the bars at every resolution.
inline constexpr double kCaptionEmModules = 8.0 * 96.0 / 72.0;

// Sets the box's FontName and FontSize for a caption: Options::captionFont, or OCR-B for EAN
// ("OCR B", where it is installed; the box's sans otherwise) and the box's sans for the others;
// Options::captionPoints, or the em above at `dpi` (picture-box pixels per inch, one module a
// pixel). A family that is not installed, asked for by name, throws Error 5.
void setCaptionFont(picturebox::PictureBox& box, Symbology symbology, const Options& options,
                    double dpi);

}  // namespace halvorin::api
