#include "gs1_raster.h"

// zbar before zxing-cpp, whose error macros clash with zbar's C++ classes.
#include <zbar.h>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <cmath>

namespace halvorin::testing {
namespace {

constexpr int kMarginModules = 10;

void fill(GreyImage& image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) image.grey[static_cast<std::size_t>(y) * image.width + x] = 0;
  }
}

}  // namespace

GreyImage rasteriseLinear(const symbologies::LinearSymbol& symbol, int pixelsPerModule,
                          int barModules) {
  const int p = pixelsPerModule;
  const int bearer = static_cast<int>(std::lround(symbol.bearers.width * p));
  const int side = symbol.bearers.frame ? bearer : 0;
  const int modules = static_cast<int>(symbol.modules.size());
  const int inner = (symbol.quietLeft + modules + symbol.quietRight) * p;
  GreyImage image;
  image.width = 2 * kMarginModules * p + 2 * side + inner;
  image.height = 2 * kMarginModules * p + 2 * bearer + barModules * p;
  image.grey.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF);
  const int left = kMarginModules * p;
  const int top = kMarginModules * p;
  if (bearer > 0) {
    const int right = left + 2 * side + inner;
    const int bottom = top + 2 * bearer + barModules * p;
    fill(image, left, top, right, top + bearer);
    fill(image, left, bottom - bearer, right, bottom);
    if (symbol.bearers.frame) {
      fill(image, left, top, left + side, bottom);
      fill(image, right - side, top, right, bottom);
    }
  }
  const int x0 = left + side + symbol.quietLeft * p;
  const int y0 = top + bearer;
  for (int m = 0; m < modules; ++m) {
    if (symbol.modules[static_cast<std::size_t>(m)] == '1') {
      fill(image, x0 + m * p, y0, x0 + (m + 1) * p, y0 + barModules * p);
    }
  }
  return image;
}

std::optional<LinearReading> readWithZxing(const GreyImage& image, LinearFormat format) {
  ZXing::DecodeHints hints;
  hints.setFormats(format == LinearFormat::Code128 ? ZXing::BarcodeFormat::Code128
                                                   : ZXing::BarcodeFormat::ITF);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(image.grey.data(), image.width, image.height, ZXing::ImageFormat::Lum),
      hints);
  if (!result.isValid()) return std::nullopt;
  const auto& bytes = result.bytes();
  return LinearReading{std::string(bytes.begin(), bytes.end()), result.symbologyIdentifier()};
}

std::optional<LinearReading> readWithZbar(const GreyImage& image, LinearFormat format) {
  const zbar::zbar_symbol_type_t type =
      format == LinearFormat::Code128 ? zbar::ZBAR_CODE128 : zbar::ZBAR_I25;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, type, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* picture = zbar::zbar_image_create();
  zbar::zbar_image_set_format(picture, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(picture, static_cast<unsigned>(image.width),
                            static_cast<unsigned>(image.height));
  zbar::zbar_image_set_data(picture, image.grey.data(), image.grey.size(), nullptr);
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
