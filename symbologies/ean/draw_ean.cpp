#include "symbologies/ean/draw_ean.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/ean/ean_tables.h"
#include "symbologies/ean/encode_ean.h"
#include "symbologies/ean/validate_ean.h"
#include "symbologies/surface/surface.h"

namespace halvorin::ean {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedNarrow;
using runtime::checkedReal;
using runtime::checkedSub;

constexpr std::int16_t kBarTop = 10;
constexpr std::int32_t kGuardExtension = 5;  // guard lines reach this far below the data lines
constexpr std::int32_t kFirstPosX = 11;      // advanced before each module: the first is x = 12
constexpr std::int16_t kLeadingDigitX = 11;
constexpr std::int32_t kGroupGap = 2;        // the digit groups start this far below the data lines
constexpr std::int16_t kPixelsPerInch = 72;  // what a bar height of 1 stands for

// One line per module, spaces included, each one pixel right of the last.
void DrawPattern(EANState& state, surface::Surface& surface, std::u16string_view zPattern,
                 bool zGuard) {
  const std::int32_t bottom =
      zGuard ? checkedAdd<std::int32_t>(state.BarHeight, kGuardExtension) : state.BarHeight;
  for (const char16_t c : zPattern) {
    state.PosX = checkedAdd<std::int32_t>(state.PosX, 1);
    surface.line(state.PosX, kBarTop, state.PosX, bottom,
                 c == u'1' ? surface::kBlack : surface::kWhite);
  }
}

// Draws the pieces in order. The caption is placed from where the surface says the lines
// ended, so the current point is read back after the start guard and after the check digit.
void DrawSequence(EANState& state, surface::Surface& surface, const SymbolSequence& sequence) {
  const auto pieces = sequence.pieces();
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    DrawPattern(state, surface, pieces[k].pattern, pieces[k].guard);
    if (k == SymbolSequence::kStartGuardPiece) {
      state.LeftGuardX = surface.currentX().toInteger();
    } else if (k == sequence.checkDigitPiece()) {
      state.RightEndX = surface.currentX().toInteger();
    }
  }
}

// Centres each group on its half of the span from LeftGuardX to RightEndX, just below the data
// lines; the left group first.
void PrintDigitGroups(EANState& state, surface::Surface& surface, std::u16string_view leftGroup,
                      std::u16string_view rightGroup) {
  const double Half = checkedSub<std::int16_t>(state.RightEndX, state.LeftGuardX) / 2.0;
  const std::int32_t groupTop = checkedAdd<std::int32_t>(state.BarHeight, kGroupGap);

  surface.setCurrentX(checkedReal(state.LeftGuardX + (Half - surface.textWidth(leftGroup)) / 2));
  surface.setCurrentY(groupTop);
  surface.print(leftGroup);

  surface.setCurrentX(
      checkedReal(state.LeftGuardX + Half + (Half - surface.textWidth(rightGroup)) / 2));
  surface.setCurrentY(groupTop);
  surface.print(rightGroup);
}

// The right group ends with the check digit the drawing computed.
std::u16string withCheckDigit(const EANState& state, std::u16string_view digits) {
  std::u16string group(digits);
  group.push_back(static_cast<char16_t>(u'0' + state.CheckDigit));
  return group;
}

void DrawEAN13Symbol(EANState& state, surface::Surface& surface, std::u16string_view zDigits) {
  state.CheckSum = 0;
  state.PosX = kFirstPosX;
  const std::u16string_view leadingDigit = zDigits.substr(0, 1);
  if (state.ShowCaption) {
    // The leading digit stands left of the start guard, its lower edge level with the lower end
    // of the data lines; the whole symbol moves right to make room for it.
    surface.setCurrentX(kLeadingDigitX);
    surface.setCurrentY(checkedReal(state.BarHeight - surface.textHeight(state.DigitText)));
    surface.print(leadingDigit);
    state.PosX = runtime::roundToInteger<std::int32_t>(static_cast<double>(state.PosX) +
                                                       surface.textWidth(leadingDigit) + 1);
  }
  DrawSequence(state, surface, EncodeEAN13(state, zDigits));
  if (state.ShowCaption) {
    PrintDigitGroups(state, surface, zDigits.substr(1, 6),
                     withCheckDigit(state, zDigits.substr(7)));
  }
}

void DrawEAN8Symbol(EANState& state, surface::Surface& surface, std::u16string_view zDigits) {
  state.CheckSum = 0;
  state.PosX = kFirstPosX;
  DrawSequence(state, surface, EncodeEAN8(state, zDigits));
  if (state.ShowCaption) {
    PrintDigitGroups(state, surface, zDigits.substr(0, 4),
                     withCheckDigit(state, zDigits.substr(4)));
  }
}

}  // namespace

void DrawEAN(std::u16string& zKind, runtime::ObjectRef& zObj, std::int16_t& zBarH,
             std::u16string& BarText, bool HasCaption) {
  EANState& state = moduleState();
  state.Surface = zObj;  // releases the previous call's surface
  BuildEANTables(state);
  state.DigitText = BarText;
  state.ShowCaption = HasCaption;
  state.KindText = zKind;
  // Multiplied in 16 bits: a bar height above 455 (or below -455) overflows here, before the
  // surface is touched.
  state.BarHeight = checkedMul<std::int16_t>(zBarH, kPixelsPerInch);
  ValidateBarText(state);

  surface::Surface surface(state.Surface);
  surface.setPicture(nullptr);
  surface.setBackColor(surface::kWhite);
  surface.setAutoRedraw(true);
  surface.setScaleMode(surface::kScalePixels);

  if (state.ShowCaption) {
    const double textHeight = surface.textHeight(state.DigitText);
    surface.setHeight(
        checkedReal((textHeight + state.BarHeight + kGuardExtension) * surface::twipsPerPixelY()));
  } else {
    surface.setHeight(
        checkedReal(static_cast<double>(state.BarHeight) * surface::twipsPerPixelY()));
  }
  // The 10 is added in twips, not converted from pixels.
  surface.setHeight(checkedReal(surface.height().toDouble() + 10));

  // The width is written as a pixel count and converted once read back.
  const std::int32_t digitColumns =
      checkedMul<std::int32_t>(checkedNarrow<std::int32_t>(state.DigitText.size()), 7);
  const double firstCharacterWidth =
      surface.textWidth(std::u16string_view(state.DigitText).substr(0, 1));
  surface.setWidth(checkedReal(digitColumns + 2 * firstCharacterWidth + 30));
  surface.setWidth(checkedReal(surface.width().toDouble() * surface::twipsPerPixelX()));

  if (isEAN13(state.KindText)) {
    DrawEAN13Symbol(state, surface, state.DigitText);
  } else {
    DrawEAN8Symbol(state, surface, state.DigitText);
  }

  surface.setPicture(surface.image());
}

}  // namespace halvorin::ean
