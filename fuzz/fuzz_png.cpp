// The PNG writer on any picture: bands of equal rows, rows of black and white only or of any
// colours, any width up to past a deflate row's reach. Whatever it writes, libpng must read back
// exactly the pixels it was given.
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "format/png.h"
#include "halvorin/image/picture.h"

namespace {

using halvorin::picturebox::Picture;

std::vector<std::uint32_t> readBack(const std::vector<std::uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<std::uint32_t> pixels;
  pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // Mostly barcode-like widths; now and then rows longer than deflate reaches back (32768
  // bytes: 8,192 pixels in colour, 262,144 in black and white).
  const int width = in.ConsumeProbability<float>() < 0.05f ? in.ConsumeIntegralInRange(8190, 8200)
                                                           : in.ConsumeIntegralInRange(1, 700);
  const int height = in.ConsumeIntegralInRange(1, 24);
  const bool blackAndWhite = in.ConsumeBool();
  std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF};
  if (!blackAndWhite) {
    for (int i = in.ConsumeIntegralInRange(1, 6); i > 0; --i) {
      palette.push_back(in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
    }
  }
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    if (y > 0 && in.ConsumeBool()) {  // the row above again: one more row of its band
      pixels.insert(pixels.end(), pixels.end() - width, pixels.end());
      continue;
    }
    // Runs of one colour, as bars are, or single pixels.
    for (int x = 0; x < width;) {
      const std::uint32_t pixel =
          palette[in.ConsumeIntegralInRange<std::size_t>(0, palette.size() - 1)];
      const int run = std::min(width - x, in.ConsumeIntegralInRange(1, 40));
      pixels.insert(pixels.end(), static_cast<std::size_t>(run), pixel);
      x += run;
    }
  }
  const Picture picture(width, height, pixels);
  const std::vector<std::uint32_t> read =
      readBack(halvorin::picturebox::encodePng(picture, 96, 96));
  if (read != pixels) {
    std::fprintf(stderr, "a %d x %d picture (%s) does not read back\n", width, height,
                 blackAndWhite ? "black and white" : "colour");
    std::abort();
  }
  return 0;
}
