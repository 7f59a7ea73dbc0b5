// Feeds arbitrary texts through quenBarcode.pdf417 onto a picture box set up in pixels, as hosts
// set it up, at a few screen resolutions. The call must end in one of its documented errors, or
// print a symbol whose row indicators and error correction check out and whose data codewords
// give back exactly the text's bytes, on a box sized to it (fuzz_support.h); a crash, a leak,
// undefined behaviour or another exception is a fault as well.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "halvorin/runtime/screen.h"

namespace {

using namespace halvorin;

// Puts the standard screen's factors back after each input, also when the call fails.
class ScreenResolution {
 public:
  explicit ScreenResolution(float twipsPerPixel) {
    runtime::standardScreen().setTwipsPerPixel(twipsPerPixel, twipsPerPixel);
  }
  ~ScreenResolution() { runtime::standardScreen().setTwipsPerPixel(15.0f, 15.0f); }
  ScreenResolution(const ScreenResolution&) = delete;
  ScreenResolution& operator=(const ScreenResolution&) = delete;
};

// Past the largest symbol (about 1,850 characters) the encoder refuses the text anyway.
constexpr std::size_t kLongestText = 4000;
// Under the sanitizers a large symbol at a high resolution costs seconds of pixel work; long
// texts are drawn at the two lowest resolutions only, where the same code runs on fewer pixels.
constexpr std::size_t kLongestHighResolutionText = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Byte 0: bits 0-1 choose the resolution, bit 2 reads the rest as UTF-16 code units instead
  // of single bytes (Latin-1 code units).
  const std::size_t resolutionChoice = data[0] & 3;
  constexpr float kTwipsPerPixel[] = {15.0f, 20.0f, 9.6f, 4.8f};  // 96, 72, 150, 300 dpi
  const ScreenResolution resolution(kTwipsPerPixel[resolutionChoice]);
  std::u16string text;
  if ((data[0] & 4) != 0) {
    for (std::size_t i = 1; i + 1 < size && text.size() < kLongestText; i += 2) {
      char16_t unit;
      std::memcpy(&unit, data + i, sizeof unit);
      text.push_back(unit);
    }
  } else {
    for (std::size_t i = 1; i < size && text.size() < kLongestText; ++i) text.push_back(data[i]);
  }
  if (resolutionChoice >= 2 && text.size() > kLongestHighResolutionText) return 0;

  const testing::MethodCall call{testing::Method::PDF417, 1, 1, text, false, false};
  const testing::SurfaceChoice box{testing::SurfaceKind::PictureBox, {}};
  fuzzing::requireSound(call, box, testing::recordCall(testing::Path::Direct, call, box),
                        "picture box");
  return 0;
}
