#include "support/decode.h"

#define ZX_USE_UTF8  // text() as UTF-8
#include <ZXing/ReadBarcode.h>

#include <vector>

namespace halvorin::testing {
namespace {

ZXing::BarcodeFormat zxingFormat(Format format) {
  switch (format) {
    case Format::Code128:
      return ZXing::BarcodeFormat::Code128;
    case Format::Code39:
      return ZXing::BarcodeFormat::Code39;
    case Format::EAN13:
      return ZXing::BarcodeFormat::EAN13;
    case Format::EAN8:
      return ZXing::BarcodeFormat::EAN8;
    case Format::PDF417:
      return ZXing::BarcodeFormat::PDF417;
  }
  return ZXing::BarcodeFormat::None;
}

}  // namespace

std::optional<Decoded> decode(const picturebox::Picture& picture, Format format, int margin) {
  const int w = picture.width() + 2 * margin;
  const int h = picture.height() + 2 * margin;
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h, 0xFF);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::uint32_t rgb = picture.pixel(x, y);
      const unsigned sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
      grey[static_cast<std::size_t>(y + margin) * w + (x + margin)] =
          static_cast<std::uint8_t>(sum / 3);
    }
  }
  ZXing::DecodeHints hints;
  hints.setFormats(zxingFormat(format));
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  const ZXing::Result result =
      ZXing::ReadBarcode(ZXing::ImageView(grey.data(), w, h, ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) return std::nullopt;
  const auto& bytes = result.bytes();
  return Decoded{std::string(bytes.begin(), bytes.end()), result.text()};
}

}  // namespace halvorin::testing
