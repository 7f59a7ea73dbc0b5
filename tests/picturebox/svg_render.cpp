#include "picturebox/svg_render.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "symbologies/code39/read_png.h"

namespace halvorin::testing {

std::shared_ptr<picturebox::Picture> renderSvg(const std::string& svg, int width, int height) {
  namespace fs = std::filesystem;
  static int serial = 0;
  const fs::path base = fs::temp_directory_path() / ("halvorin-svg-" + std::to_string(::getpid()) +
                                                     "-" + std::to_string(++serial));
  const fs::path in = base.string() + ".svg";
  const fs::path out = base.string() + ".png";
  std::ofstream(in, std::ios::binary) << svg;
  const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " +
                              std::to_string(height) + " -o '" + out.string() + "' '" +
                              in.string() + "'";
  std::shared_ptr<picturebox::Picture> picture;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    picture = readPng(std::string(std::istreambuf_iterator<char>(file), {}));
  }
  std::error_code ignored;
  fs::remove(in, ignored);
  fs::remove(out, ignored);
  return picture;
}

}  // namespace halvorin::testing
