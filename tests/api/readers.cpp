#include "readers.h"

#include <png.h>
#include <unistd.h>
#include <zbar.h>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace halvorin::testing {

GreyPixels greyOf(const Image& image) {
  GreyPixels out{image.width(), image.height(), {}};
  out.grey.reserve(image.pixels().size());
  for (std::uint32_t rgb : image.pixels()) {
    out.grey.push_back(
        static_cast<std::uint8_t>((((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3));
  }
  return out;
}

std::optional<GreyPixels> readPng(const std::vector<std::uint8_t>& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  GreyPixels out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.grey.resize(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.grey.data(), 0, nullptr)) return std::nullopt;
  return out;
}

namespace {

std::optional<GreyPixels> renderSvgWith(const std::string& svg, const std::string& size) {
  namespace fs = std::filesystem;
  // (Tests may render on several threads at once.)
  static std::atomic<int> serial = 0;
  const fs::path base =
      fs::temp_directory_path() /
      ("halvorin-api-svg-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  const std::string in = base.string() + ".svg";
  const std::string out = base.string() + ".png";
  std::ofstream(in, std::ios::binary) << svg;
  const std::string command = "rsvg-convert " + size + " -o '" + out + "' '" + in + "'";
  std::optional<GreyPixels> pixels;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    pixels = readPng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::error_code ignored;
  fs::remove(in, ignored);
  fs::remove(out, ignored);
  return pixels;
}

}  // namespace

std::optional<GreyPixels> renderSvg(const std::string& svg, int width, int height) {
  return renderSvgWith(svg, "-w " + std::to_string(width) + " -h " + std::to_string(height));
}

std::optional<GreyPixels> renderSvgAt(const std::string& svg, double pixelsPerInch) {
  // The resolution with every digit, so that rsvg-convert reads the very same double.
  char digits[32];
  const std::string resolution(digits,
                               std::to_chars(digits, digits + sizeof digits, pixelsPerInch).ptr);
  return renderSvgWith(svg, "--dpi-x " + resolution + " --dpi-y " + resolution);
}

std::optional<std::string> zxingRead(const GreyPixels& pixels, Symbology symbology) {
  ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
  switch (symbology) {
    case Symbology::Code128:
      format = ZXing::BarcodeFormat::Code128;
      break;
    case Symbology::Code39:
      format = ZXing::BarcodeFormat::Code39;
      break;
    case Symbology::EAN13:
      format = ZXing::BarcodeFormat::EAN13;
      break;
    case Symbology::EAN8:
      format = ZXing::BarcodeFormat::EAN8;
      break;
    case Symbology::PDF417:
      format = ZXing::BarcodeFormat::PDF417;
      break;
    case Symbology::UPCA:
      format = ZXing::BarcodeFormat::UPCA;
      break;
    case Symbology::UPCE:
      format = ZXing::BarcodeFormat::UPCE;
      break;
    case Symbology::ISBN:
      format = ZXing::BarcodeFormat::EAN13;
      break;
    case Symbology::GS1_128:
    case Symbology::SSCC18:
      format = ZXing::BarcodeFormat::Code128;
      break;
    case Symbology::ITF14:
      format = ZXing::BarcodeFormat::ITF;
      break;
  }
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  // An EAN/UPC add-on is read where there is one, after a space.
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  // What a reader shows: the ECI applied, and without one ISO/IEC 8859-1 (not zxing-cpp's guess).
  if (symbology == Symbology::PDF417) hints.setCharacterSet("ISO-8859-1");
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(pixels.grey.data(), pixels.width, pixels.height, ZXing::ImageFormat::Lum),
      hints);
  if (!result.isValid()) return std::nullopt;
  // GS1: the symbology identifier tells a GS1-128 symbol from plain Code 128.
  if (symbology == Symbology::GS1_128 || symbology == Symbology::SSCC18) {
    return result.symbologyIdentifier() + result.text();
  }
  return result.text();
}

std::optional<std::string> zbarRead(const GreyPixels& pixels, Symbology symbology) {
  zbar::zbar_symbol_type_t type = zbar::ZBAR_NONE;
  switch (symbology) {
    case Symbology::Code128:
      type = zbar::ZBAR_CODE128;
      break;
    case Symbology::Code39:
      type = zbar::ZBAR_CODE39;
      break;
    case Symbology::EAN13:
      type = zbar::ZBAR_EAN13;
      break;
    case Symbology::EAN8:
      type = zbar::ZBAR_EAN8;
      break;
    case Symbology::UPCA:  // zbar reads UPC-A as the EAN-13 of a leading 0
      type = zbar::ZBAR_EAN13;
      break;
    case Symbology::UPCE:
      type = zbar::ZBAR_UPCE;
      break;
    case Symbology::ISBN:
      type = zbar::ZBAR_EAN13;
      break;
    case Symbology::GS1_128:
    case Symbology::SSCC18:
      type = zbar::ZBAR_CODE128;
      break;
    case Symbology::ITF14:
      type = zbar::ZBAR_I25;
      break;
    case Symbology::PDF417:
      return std::nullopt;
  }
  zbar::ImageScanner scanner;
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  scanner.set_config(type, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::Image image(static_cast<unsigned>(pixels.width), static_cast<unsigned>(pixels.height),
                    "Y800", pixels.grey.data(), pixels.grey.size());
  if (scanner.scan(image) <= 0) return std::nullopt;
  for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
    if (symbol->get_type() == type) return symbol->get_data();
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  return out << reading.symbology << " \"" << reading.text << "\"";
}

std::optional<Reading> zxingReadAny(const GreyPixels& pixels) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::LinearCodes | ZXing::BarcodeFormat::PDF417);
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setCharacterSet("ISO-8859-1");
  // One symbol: zxing-cpp 1.4 fails an assertion of its own when it gathers several linear ones
  // (ReadBarcodes) and reads one of them on more than one line.
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(pixels.grey.data(), pixels.width, pixels.height, ZXing::ImageFormat::Lum),
      hints);
  if (!result.isValid()) return std::nullopt;
  // The symbology identifier tells a GS1-128 symbol from plain Code 128.
  const bool gs1 =
      result.format() == ZXing::BarcodeFormat::Code128 && result.symbologyIdentifier() == "]C1";
  return Reading{ZXing::ToString(result.format()),
                 (gs1 ? result.symbologyIdentifier() : std::string()) + result.text()};
}

std::vector<Reading> zbarReadAll(const GreyPixels& pixels) {
  zbar::ImageScanner scanner;
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  for (const zbar::zbar_symbol_type_t type :
       {zbar::ZBAR_COMPOSITE, zbar::ZBAR_EAN2, zbar::ZBAR_EAN5, zbar::ZBAR_EAN8, zbar::ZBAR_UPCE,
        zbar::ZBAR_ISBN13, zbar::ZBAR_UPCA, zbar::ZBAR_EAN13, zbar::ZBAR_I25, zbar::ZBAR_CODE39,
        zbar::ZBAR_CODE128}) {
    scanner.set_config(type, zbar::ZBAR_CFG_ENABLE, 1);
  }
  zbar::Image image(static_cast<unsigned>(pixels.width), static_cast<unsigned>(pixels.height),
                    "Y800", pixels.grey.data(), pixels.grey.size());
  std::vector<Reading> readings;
  if (scanner.scan(image) <= 0) return readings;
  for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
    const bool gs1 = symbol->get_type() == zbar::ZBAR_CODE128 &&
                     (zbar::zbar_symbol_get_modifiers(*symbol) & (1u << zbar::ZBAR_MOD_GS1)) != 0;
    readings.push_back({symbol->get_type_name(), (gs1 ? "]C1" : "") + symbol->get_data()});
  }
  return readings;
}

}  // namespace halvorin::testing
