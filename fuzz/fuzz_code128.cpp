// Feeds arbitrary texts, bar heights and caption flags through quenBarcode.Code128 onto the
// picture box. A runtime::Error is an accepted answer; anything else (a crash, a leak, undefined
// behaviour, another exception) is a fault.
#include <cstdint>
#include <cstring>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"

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
  try {
    runtime::ObjectRef box = std::make_shared<picturebox::PictureBox>();
    component::quenBarcode().Code128(box, barHeight, text, caption);
  } catch (const runtime::Error&) {
  }
  return 0;
}
