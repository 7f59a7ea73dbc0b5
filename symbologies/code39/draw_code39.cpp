#include "symbologies/code39/draw_code39.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/code39/code39_state.h"
#include "symbologies/code39/code39_tables.h"
#include "symbologies/code39/encode_code39.h"
#include "symbologies/code39/validate_code39.h"
#include "symbologies/surface/surface.h"

namespace halvorin::code39 {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedNarrow;
using runtime::checkedReal;
using runtime::checkedSub;

constexpr std::int16_t kBarTop = 5;
constexpr std::int16_t kFirstColumn = 5;       // advanced before each module: the first is column 6
constexpr std::int32_t kColumnsPerValue = 13;  // 12 modules and the gap that follows
constexpr std::int32_t kMargins = 12;          // 6 blank columns on each side
constexpr double kPixelsPerInch = 72.0;        // what a bar height of 1 stands for

// S = 13 × N − 1: 12 columns per value and one gap column between two neighbours.
std::int32_t symbolColumns(std::size_t valueCount) {
  return checkedSub<std::int32_t>(
      checkedMul<std::int32_t>(checkedNarrow<std::int32_t>(valueCount), kColumnsPerValue), 1);
}

// One vertical line per column, from the bars' top to BarHeight.
void drawColumn(const Code39State& state, surface::Surface& surface, std::int16_t x,
                std::int32_t colour) {
  surface.line(x, kBarTop, x, state.BarHeight, colour);
}

void DrawCode39Bars(Code39State& state, surface::Surface& surface) {
  std::int16_t ModuleX = kFirstColumn;
  const auto count = checkedNarrow<std::int16_t>(state.SymbolValues.size());
  for (std::int16_t i = 0; i < count; ++i) {
    if (i > 0) {  // the one-module gap between characters
      ModuleX = checkedAdd<std::int16_t>(ModuleX, 1);
      drawColumn(state, surface, ModuleX, surface::kWhite);
    }
    const std::int16_t v = state.SymbolValues[static_cast<std::size_t>(i)];
    if (v < 0 || static_cast<std::size_t>(v) >= state.SymbolPatterns.size()) {
      runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
    }
    for (const char16_t c : state.SymbolPatterns[static_cast<std::size_t>(v)]) {
      ModuleX = checkedAdd<std::int16_t>(ModuleX, 1);
      drawColumn(state, surface, ModuleX, c == u'1' ? surface::kBlack : surface::kWhite);
    }
  }
  if (state.ShowCaption) {
    const double columns = symbolColumns(state.SymbolValues.size());
    surface.setCurrentX(checkedReal((columns - surface.textWidth(state.DataText)) / 2.0));
    // After the last line the current point is that line's end, at the bars' lower end.
    surface.setCurrentY(checkedReal(surface.currentY().toDouble() + 5));
    surface.print(state.DataText);
  }
}

}  // namespace

void DrawCode39(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText,
                bool& zWithCheckSum, bool HasCaption) {
  Code39State& state = moduleState();
  state.Surface = zObj;  // releases the previous call's surface
  state.WithCheckSum = zWithCheckSum;
  state.DataText = BarText;
  state.ShowCaption = HasCaption;
  // Whole pixels, halves to even; a non-finite or out-of-range height raises overflow (6) here,
  // before the surface is touched.
  state.BarHeight = runtime::roundToInteger<std::int32_t>(zBarH * kPixelsPerInch);

  BuildCode39Table(state);
  ValidateCode39Text(state);
  EncodeCode39(state);

  surface::Surface surface(state.Surface);
  surface.setPicture(nullptr);
  surface.setBackColor(surface::kWhite);
  surface.setAutoRedraw(true);
  surface.setScaleMode(surface::kScalePixels);

  const double twipsY = surface::twipsPerPixelY();
  if (state.ShowCaption) {
    surface.setHeight(
        checkedReal((surface.textHeight(state.DataText) + state.BarHeight + 5) * twipsY));
  } else {
    surface.setHeight(checkedReal(twipsY * state.BarHeight));
  }
  // The 10 is added in twips, not converted from pixels.
  surface.setHeight(checkedReal(surface.height().toDouble() + 10));

  const double twipsX = surface::twipsPerPixelX();
  const std::int32_t widthPixels =
      checkedAdd<std::int32_t>(symbolColumns(state.SymbolValues.size()), kMargins);
  surface.setWidth(checkedReal(twipsX * static_cast<double>(widthPixels)));

  DrawCode39Bars(state, surface);

  surface.setPicture(surface.image());
}

}  // namespace halvorin::code39
