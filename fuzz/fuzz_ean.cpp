// Feeds texts, bar heights and caption flags through quenBarcode.EAN13 and EAN8 onto the
// picture box. The call must end in its documented error after exactly the operations before it,
// or leave a complete symbol that reads back as the digits and their check digit, with the
// caption's groups (fuzz_support.h); a crash, a leak, undefined behaviour or another exception is
// a fault as well.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"

namespace {

// Most bytes become digits, so that texts of the right length reach the drawing; the top
// sixteen become characters that validation must refuse or that sit near the digits.
char16_t textUnit(std::uint8_t byte) {
  constexpr char16_t kOthers[16] = {
      u'/',    u':',      u' ',      u'+',      u'-',      u'A',      u'a',      u'\0',
      u'\x80', u'\u0660', u'\u0663', u'\uff10', u'\xd800', u'\xdfff', u'\ufeff', u'\uffff'};
  return byte >= 0xF0 ? kOthers[byte - 0xF0] : static_cast<char16_t>(u'0' + byte % 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvorin;
  if (size < 3) return 0;
  // First byte: the method, the caption flag, a surface or none, and the width of the height.
  const bool ean13 = data[0] & 1;
  const bool caption = data[0] & 2;
  const bool noSurface = (data[0] & 0x1C) == 0x1C;
  // A small signed height usually; the full 16 bits sometimes, to reach the overflow.
  std::int16_t barHeight;
  if (data[0] & 0x20) {
    std::memcpy(&barHeight, data + 1, sizeof barHeight);
  } else {
    barHeight = static_cast<std::int8_t>(data[1]);
  }
  std::u16string text;
  for (std::size_t i = 3; i < size && text.size() < 64; ++i) text.push_back(textUnit(data[i]));
  const testing::MethodCall call{
      ean13 ? testing::Method::EAN13 : testing::Method::EAN8, 1, barHeight, text, false, caption};
  const testing::SurfaceChoice box{
      noSurface ? testing::SurfaceKind::Nothing : testing::SurfaceKind::PictureBox, {}};
  fuzzing::requireSound(call, box, testing::recordCall(testing::Path::Direct, call, box),
                        "picture box");
  return 0;
}
