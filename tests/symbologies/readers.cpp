#include "readers.h"

// zbar's C++ wrappers come before zxing-cpp's macros.
#include <zbar.h>
#define ZX_USE_UTF8  // text() as UTF-8
#include <ZXing/ReadBarcode.h>

namespace halvorin::testing {

std::vector<Reading> readWithZXing(const GreyImage& image) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA |
                   ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::EAN8);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                              ZXing::ImageFormat::Lum);
  std::vector<Reading> readings;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (result.isValid()) readings.push_back({ZXing::ToString(result.format()), result.text()});
  }
  return readings;
}

std::vector<Reading> readWithZBar(const GreyImage& image) {
  using namespace zbar;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  for (const zbar_symbol_type_t type :
       {ZBAR_EAN13, ZBAR_EAN8, ZBAR_UPCA, ZBAR_UPCE, ZBAR_EAN2, ZBAR_EAN5}) {
    zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
  }
  zbar_image_t* zimage = zbar_image_create();
  zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(zimage, static_cast<unsigned>(image.width),
                      static_cast<unsigned>(image.height));
  zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
  std::vector<Reading> readings;
  if (zbar_scan_image(scanner, zimage) > 0) {
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage); symbol != nullptr;
         symbol = zbar_symbol_next(symbol)) {
      readings.push_back(
          {zbar_get_symbol_name(zbar_symbol_get_type(symbol)), zbar_symbol_get_data(symbol)});
    }
  }
  zbar_image_destroy(zimage);
  zbar_image_scanner_destroy(scanner);
  return readings;
}

std::optional<LinearReading> readWithZXing(const GreyImage& image, LinearFormat format) {
  ZXing::DecodeHints hints;
  hints.setFormats(format == LinearFormat::Code128 ? ZXing::BarcodeFormat::Code128
                                                   : ZXing::BarcodeFormat::ITF);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum),
      hints);
  if (!result.isValid()) return std::nullopt;
  const auto& bytes = result.bytes();
  return LinearReading{std::string(bytes.begin(), bytes.end()), result.symbologyIdentifier()};
}

std::optional<LinearReading> readWithZBar(const GreyImage& image, LinearFormat format) {
  const zbar::zbar_symbol_type_t type =
      format == LinearFormat::Code128 ? zbar::ZBAR_CODE128 : zbar::ZBAR_I25;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, type, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* picture = zbar::zbar_image_create();
  zbar::zbar_image_set_format(picture, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(picture, static_cast<unsigned>(image.width),
                            static_cast<unsigned>(image.height));
  zbar::zbar_image_set_data(picture, image.pixels.data(), image.pixels.size(), nullptr);
  std::optional<LinearReading> reading;
  if (zbar::zbar_scan_image(scanner, picture) > 0) {
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(picture);
         symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
      if (zbar::zbar_symbol_get_type(symbol) != type) continue;
      const bool gs1 = (zbar::zbar_symbol_get_modifiers(symbol) & (1u << zbar::ZBAR_MOD_GS1)) != 0;
      reading = LinearReading{std::string(zbar::zbar_symbol_get_data(symbol),
                                          zbar::zbar_symbol_get_data_length(symbol)),
                              gs1 ? "]C1" : ""};
      break;
    }
  }
  zbar::zbar_image_destroy(picture);
  zbar::zbar_image_scanner_destroy(scanner);
  return reading;
}

}  // namespace halvorin::testing
