// read_barcode FORMAT FILE.png: prints the text of the barcode in the PNG (as zxing-cpp reads
// it) and exits 0, or exits 1 when it finds none. FORMAT is code128, pdf417 or any. The
// packaging tests check with it what installed programs drew, knowing nothing of the library.
#include <png.h>

#define ZX_USE_UTF8  // text() as UTF-8
#include <ZXing/ReadBarcode.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// A white quiet zone around the picture, as a label would have around the symbol.
constexpr int kMargin = 20;

bool readGrey(const char* path, std::vector<std::uint8_t>& grey, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width) + 2 * kMargin;
  height = static_cast<int>(image.height) + 2 * kMargin;
  grey.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF);
  for (std::size_t y = 0; y < image.height; ++y) {
    std::memcpy(&grey[(y + kMargin) * static_cast<std::size_t>(width) + kMargin],
                &pixels[y * image.width], image.width);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: read_barcode code128|pdf417|any FILE.png\n";
    return 2;
  }
  const std::string_view format = argv[1];
  ZXing::DecodeHints hints;
  if (format == "code128") {
    hints.setFormats(ZXing::BarcodeFormat::Code128);
  } else if (format == "pdf417") {
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
  } else if (format != "any") {
    std::cerr << "read_barcode: unknown format " << format << '\n';
    return 2;
  }
  hints.setTryHarder(true);
  hints.setTryRotate(false);

  std::vector<std::uint8_t> grey;
  int width = 0;
  int height = 0;
  if (!readGrey(argv[2], grey, width, height)) {
    std::cerr << "read_barcode: " << argv[2] << " is no readable PNG\n";
    return 1;
  }
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(grey.data(), width, height, ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) {
    std::cerr << "read_barcode: no " << format << " symbol in " << argv[2] << '\n';
    return 1;
  }
  std::cout << result.text();
  return 0;
}
