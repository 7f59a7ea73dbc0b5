#include "symbologies/code128/draw_code128.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/code128/code128_tables.h"
#include "symbologies/code128/encode_code128.h"
#include "symbologies/surface/surface.h"

namespace halvorin::code128 {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedNarrow;

constexpr std::int16_t kBarTop = 5;
constexpr std::int16_t kFirstColumn = 5;  // advanced before each module: the first is column 6
constexpr std::int32_t kModulesPerValue = 11;

// n × 11, the module width of n values as the layout counts it (the final 107 is counted as
// a full value).
std::int32_t valueColumns(std::size_t n) {
  return checkedMul<std::int32_t>(checkedNarrow<std::int32_t>(n), kModulesPerValue);
}

void DrawCode128Bars(Code128State& state, surface::Surface& surface) {
  std::int16_t ModuleX = kFirstColumn;
  const auto count = checkedNarrow<std::int16_t>(state.SymbolValues.size());
  for (std::int16_t i = 0; i < count; ++i) {
    const std::int16_t v = state.SymbolValues[static_cast<std::size_t>(i)];
    if (v < 0 || static_cast<std::size_t>(v) >= state.SymbolPatterns.size()) {
      runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
    }
    for (const char16_t c : state.SymbolPatterns[static_cast<std::size_t>(v)]) {
      ModuleX = checkedAdd<std::int16_t>(ModuleX, 1);
      surface.line(ModuleX, kBarTop, ModuleX, state.BarHeight,
                   c == u'1' ? surface::kBlack : surface::kWhite);
    }
  }
  if (state.ShowCaption) {
    const double columns = valueColumns(state.SymbolValues.size());
    surface.setCurrentX((columns - surface.textWidth(state.CaptionText)) / 2.0);
    // After the last line the current point is that line's end, at the bars' lower end.
    surface.setCurrentY(runtime::checkedReal(surface.currentY().toDouble() + 5));
    surface.print(state.CaptionText);
  }
}

}  // namespace

void DrawCode128(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText, bool HasCaption,
                 runtime::ObjectRef& zFont) {
  Code128State& state = moduleState();
  state.Surface = zObj;  // releases the previous call's surface
  state.CaptionText = BarText;
  state.ShowCaption = HasCaption;
  state.BarHeight = runtime::checkedReal(zBarH * 72.0);

  BuildCode128Table(state);
  EncodeCode128(state, BarText);

  surface::Surface surface(state.Surface);
  surface.setPicture(nullptr);
  surface.setBackColor(surface::kWhite);
  surface.setAutoRedraw(true);
  surface.setScaleMode(surface::kScalePixels);
  if (zFont) surface.setFont(zFont);

  const double twipsY = surface::twipsPerPixelY();
  if (state.ShowCaption) {
    surface.setHeight(runtime::checkedReal(
        (surface.textHeight(state.CaptionText) + state.BarHeight + 5) * twipsY));
  } else {
    surface.setHeight(runtime::checkedReal(twipsY * state.BarHeight));
  }
  // The 10 is added in twips, not converted from pixels.
  surface.setHeight(runtime::checkedReal(surface.height().toDouble() + 10));

  const double twipsX = surface::twipsPerPixelX();
  const std::int32_t widthPixels =
      checkedAdd<std::int32_t>(valueColumns(state.SymbolValues.size()), 8);
  surface.setWidth(runtime::checkedReal(twipsX * static_cast<double>(widthPixels)));

  DrawCode128Bars(state, surface);

  surface.setPicture(surface.image());
}

}  // namespace halvorin::code128
