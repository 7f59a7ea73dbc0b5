// The read-back module: zxing-cpp reading a grey image for the library (api/read_back_module.h).
// Nothing is thrown out of it: every failure is a status.
#define ZX_USE_UTF8  // text() as UTF-8
#include "api/read_back_module.h"

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace {

ZXing::BarcodeFormats formatsOf(int wanted) {
  constexpr std::pair<int, ZXing::BarcodeFormat> kFormats[] = {
      {HALVORIN_READ_CODE128, ZXing::BarcodeFormat::Code128},
      {HALVORIN_READ_CODE39, ZXing::BarcodeFormat::Code39},
      {HALVORIN_READ_EAN13, ZXing::BarcodeFormat::EAN13},
      {HALVORIN_READ_EAN8, ZXing::BarcodeFormat::EAN8},
      {HALVORIN_READ_UPCA, ZXing::BarcodeFormat::UPCA},
      {HALVORIN_READ_UPCE, ZXing::BarcodeFormat::UPCE},
      {HALVORIN_READ_ITF, ZXing::BarcodeFormat::ITF},
      {HALVORIN_READ_PDF417, ZXing::BarcodeFormat::PDF417},
  };
  ZXing::BarcodeFormats formats;
  for (const auto& [bit, format] : kFormats) {
    if (wanted & bit) formats |= format;
  }
  return formats;
}

int give(HalvorinTakePart take, void* closure, int part, const std::string& data) {
  return take(closure, part, data.data(), data.size());
}

int read(const HalvorinReadRequest* request, HalvorinTakePart take, void* closure) noexcept {
  try {
    ZXing::DecodeHints hints;
    hints.setFormats(formatsOf(request->formats));
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    if (request->latin1) hints.setCharacterSet("ISO-8859-1");
    if (request->requireAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(request->grey, request->width, request->height, ZXing::ImageFormat::Lum),
        hints);
    if (!result.isValid()) return HALVORIN_READ_NOTHING;
    const std::string bytes(result.bytes().begin(), result.bytes().end());
    if (give(take, closure, HALVORIN_READ_TEXT, result.text()) != 0 ||
        give(take, closure, HALVORIN_READ_BYTES, bytes) != 0 ||
        give(take, closure, HALVORIN_READ_IDENTIFIER, result.symbologyIdentifier()) != 0) {
      return HALVORIN_READ_FAILED;
    }
    return HALVORIN_READ_FOUND;
  } catch (const std::bad_alloc&) {
    return HALVORIN_READ_NO_MEMORY;
  } catch (...) {
    return HALVORIN_READ_FAILED;
  }
}

constexpr HalvorinReadBackModule kModule{&read};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HalvorinReadBackModule*
halvorin_read_back_module(std::uint32_t abi) {
  return abi == HALVORIN_READ_BACK_ABI ? &kModule : nullptr;
}
