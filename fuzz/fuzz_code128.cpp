// Feeds arbitrary texts, bar heights and caption flags through quenBarcode.Code128 onto the
// picture box. The call must end in its documented error after exactly the operations before it,
// or leave a complete symbol that reads back as the text (fuzz_support.h); a crash, a leak,
// undefined behaviour or another exception is a fault as well.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvorin;
  if (size < 2) return 0;
  // First byte: caption flag and a bar height from 0 to 2.55 inches, sometimes negative.
  const bool caption = data[0] & 1;
  double barHeight = (data[1] / 100.0) * ((data[0] & 2) ? -1 : 1);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size && text.size() < 4000; i += 2) {
    char16_t unit;
    std::memcpy(&unit, data + i, sizeof unit);
    text.push_back(unit);
  }
  const testing::MethodCall call{testing::Method::Code128, barHeight, 1, text, false, caption};
  const testing::SurfaceChoice box{testing::SurfaceKind::PictureBox, {}};
  fuzzing::requireSound(call, box, testing::recordCall(testing::Path::Direct, call, box),
                        "picture box");
  return 0;
}
