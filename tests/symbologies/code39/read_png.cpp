#include "symbologies/code39/read_png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace halvorin::testing {

std::shared_ptr<picturebox::Picture> readPng(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return nullptr;

  const auto width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * image.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 |
                std::uint32_t{rgb[3 * i + 2]};
  }
  return std::make_shared<picturebox::Picture>(width, height, std::move(pixels));
}

}  // namespace halvorin::testing
