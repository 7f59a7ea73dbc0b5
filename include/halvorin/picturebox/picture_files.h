// What a picture box drew, saved as a PNG or SVG file: the format's bytes (format/), written the
// careful way (io/output_file.h): through symbolic links, in place on a device, otherwise to a
// temporary beside the target that is renamed onto it, so that a failure leaves neither a
// half-written file nor a changed old one. Encoding comes first, so a picture that cannot be
// encoded never touches the file system; the errors are the format's, then saveFile's.
#pragma once

#include <string>

#include "halvorin/export.h"
#include "halvorin/image/picture.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::picturebox {

void savePng(const Picture& picture, const std::string& path, double dpiX, double dpiY);
void saveSvg(const Picture& picture, const std::string& path, double dpi);

}  // namespace halvorin::picturebox
HALVORIN_PUBLIC_END
