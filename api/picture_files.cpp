#include "halvorin/picturebox/picture_files.h"

#include "format/png.h"
#include "format/svg.h"
#include "io/output_file.h"

namespace halvorin::picturebox {

void savePng(const Picture& picture, const std::string& path, double dpiX, double dpiY) {
  saveFile(path, encodePng(picture, dpiX, dpiY));
}

void saveSvg(const Picture& picture, const std::string& path, double dpi) {
  saveFile(path, encodeSvg(picture, dpi));
}

}  // namespace halvorin::picturebox
