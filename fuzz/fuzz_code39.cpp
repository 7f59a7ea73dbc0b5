// Feeds texts, bar heights and both flags through quenBarcode.Code39 onto the picture box. The
// call must end in its documented error after exactly the operations before it, or leave a
// complete symbol that reads back as the text without its asterisks, with the check character
// when asked for (fuzz_support.h); the flag passed by reference must not change; a crash, a leak,
// undefined behaviour or another exception is a fault as well.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"

namespace {

// Most bytes become characters of the set (asterisks included), so that texts reach the
// drawing; the top sixteen become characters that validation must refuse.
char16_t textUnit(std::uint8_t byte) {
  constexpr std::u16string_view kCharSet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
  constexpr char16_t kOthers[16] = {
      u'a',    u'z',      u'_',      u'\t',     u'\0',     u'\r',     u'\n',     u'\x7f',
      u'\xc9', u'\u0130', u'\uff21', u'\u2212', u'\xd800', u'\xdfff', u'\ufeff', u'\uffff'};
  return byte >= 0xF0 ? kOthers[byte - 0xF0] : kCharSet[byte % kCharSet.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvorin;
  if (size < 2) return 0;
  // First byte: both flags, a surface or none, and where the bar height comes from.
  const bool check = data[0] & 1;
  const bool caption = data[0] & 2;
  const bool noSurface = (data[0] & 0x1C) == 0x1C;
  std::size_t at = 2;
  // Usually 0 to 2.55 inches, sometimes negative; sometimes any double, to reach the rounding
  // limits and the non-finite values.
  double barHeight = (data[1] / 100.0) * ((data[0] & 0x20) ? -1 : 1);
  if ((data[0] & 0x40) && size >= 2 + sizeof barHeight) {
    std::memcpy(&barHeight, data + 2, sizeof barHeight);
    at += sizeof barHeight;
  }
  std::u16string text;
  for (std::size_t i = at; i < size && text.size() < 1000; ++i) text.push_back(textUnit(data[i]));
  // The arguments passed by reference are checked to stay as they were (support/method_call.h).
  const testing::MethodCall call{testing::Method::Code39, barHeight, 1, text, check, caption};
  const testing::SurfaceChoice box{
      noSurface ? testing::SurfaceKind::Nothing : testing::SurfaceKind::PictureBox, {}};
  fuzzing::requireSound(call, box, testing::recordCall(testing::Path::Direct, call, box),
                        "picture box");
  return 0;
}
