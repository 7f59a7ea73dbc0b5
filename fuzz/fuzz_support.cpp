#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halvorin/runtime/text.h"

namespace halvorin::fuzzing {
namespace {

using testing::Method;

// Each method's characters, then a few it refuses or treats apart, weighted by repetition.
std::u16string_view alphabetOf(Method method) {
  switch (method) {
    case Method::Code128:
      return u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
             u"abcdefghijklmnopqrstuvwxyz{|}~0123456789012345678901234567890123456789"
             u"\t\x7f\u00e9\0";
    case Method::Code39:
      return u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*0123456789ABCDEFGHIJ****a_\u00c4";
    case Method::EAN13:
    case Method::EAN8:
      return u"012345678901234567890123456789 A\uff10\u0660";
    case Method::PDF417:
      return u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
             u"abcdefghijklmnopqrstuvwxyz{|}~01234567890123456789\r\n\t\u00e9\u00fc\u20ac"
             u"\u03a9\xd800\x01\xff";
  }
  return u"0";
}

}  // namespace

std::u16string textFor(FuzzedDataProvider& in, Method method) {
  const auto mode = in.ConsumeIntegral<std::uint8_t>();
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 400);
  const std::u16string_view alphabet = alphabetOf(method);
  std::u16string text;
  while (text.size() < length && in.remaining_bytes() > 0) {
    if (mode % 4 == 0) {
      text.push_back(in.ConsumeIntegral<char16_t>());
    } else {
      text.push_back(alphabet[in.ConsumeIntegral<std::uint8_t>() % alphabet.size()]);
    }
  }
  if (mode >= 0xF0 && !text.empty()) {
    // Past 32,767 characters (or values, or columns) the 16-bit counts overflow.
    const std::size_t times =
        in.ConsumeIntegralInRange<std::size_t>(1, std::max<std::size_t>(1, 40000 / text.size()));
    const std::u16string unit = text;
    for (std::size_t i = 1; i < times; ++i) text += unit;
  }
  return text;
}

testing::MethodCall callOf(FuzzedDataProvider& in, Method method, bool onPictureBox) {
  testing::MethodCall call;
  call.method = method;
  const auto flags = in.ConsumeIntegral<std::uint8_t>();
  call.hasCaption = flags & 1;
  call.withCheckSum = flags & 2;
  switch ((flags >> 2) & 3) {
    case 0:  // whole and half pixels, as hosts give them
      call.barHeight = in.ConsumeIntegralInRange<int>(-200, 400) / 144.0;
      call.eanBarHeight = in.ConsumeIntegralInRange<std::int16_t>(-4, 8);
      break;
    case 1:
      call.barHeight = in.ConsumeFloatingPointInRange<double>(0, 5);
      call.eanBarHeight = in.ConsumeIntegralInRange<std::int16_t>(-500, 500);
      break;
    default:  // any double, NaN and the infinities included; any 16-bit integer
      call.barHeight = in.ConsumeFloatingPoint<double>();
      call.eanBarHeight = in.ConsumeIntegral<std::int16_t>();
      if (in.ConsumeBool()) call.barHeight = std::nan("");
      break;
  }
  if (onPictureBox && std::isfinite(call.barHeight) && std::abs(call.barHeight) > 10) {
    call.barHeight = std::fmod(call.barHeight, 10);
  }
  call.text = textFor(in, method);
  if (onPictureBox && call.text.size() > 1000) call.text.resize(1000);
  return call;
}

testing::SurfaceChoice surfaceOf(FuzzedDataProvider& in) {
  constexpr std::array<std::u16string_view, 17> kMembers = {
      u"Picture",  u"BackColor", u"AutoRedraw", u"ScaleMode", u"Height", u"Width",
      u"CurrentX", u"CurrentY",  u"TextHeight", u"TextWidth", u"Line",   u"Cls",
      u"Font",     u"FontName",  u"FontSize",   u"Image",     u"Print"};
  const auto choice = in.ConsumeIntegral<std::uint8_t>();
  if (choice < 160) return {testing::SurfaceKind::StandIn, {}};
  if (choice < 200) return {testing::SurfaceKind::PictureBox, {}};
  if (choice < 210) return {testing::SurfaceKind::Nothing, {}};
  return {testing::SurfaceKind::Without, std::u16string(kMembers[choice % kMembers.size()])};
}

void show(const testing::MethodCall& call, const testing::SurfaceChoice& surface,
          std::string_view context) {
  static const bool verbose = std::getenv("HALVORIN_FUZZ_VERBOSE") != nullptr;
  if (!verbose) return;
  constexpr const char* kSurfaces[] = {"stand-in", "picture box", "nothing", "without "};
  std::fprintf(stderr, "%.*s: %s on %s%s\n", static_cast<int>(context.size()), context.data(),
               testing::describe(call).c_str(), kSurfaces[static_cast<int>(surface.kind)],
               runtime::toUtf8(surface.lackingMember).c_str());
}

void require(std::string_view fault, const testing::MethodCall& call, std::string_view context) {
  if (fault.empty()) return;
  std::fprintf(stderr, "%.*s: %s\n  %.*s\n", static_cast<int>(context.size()), context.data(),
               testing::describe(call).c_str(), static_cast<int>(fault.size()), fault.data());
  std::abort();
}

void requireSound(const testing::MethodCall& call, const testing::SurfaceChoice& surface,
                  const testing::CallRecord& record, std::string_view context) {
  show(call, surface, context);
  require(testing::checkCall(call, surface, record), call, context);
}

}  // namespace halvorin::fuzzing
