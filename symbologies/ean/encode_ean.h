// The module sequence of an EAN-13 or EAN-8 symbol: its guards and digit patterns in drawing
// order, with the check digit computed on the way. No surface is involved.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "symbologies/ean/ean_state.h"

namespace halvorin::ean {

// One pattern of the symbol, and whether its modules are drawn as (longer) guard lines.
struct SymbolPiece {
  std::u16string_view pattern;
  bool guard = false;

  bool operator==(const SymbolPiece&) const = default;
};

// The patterns of one symbol, left to right: the start guard, the left-half digits, the centre
// guard, the right-half digits, the check digit and the end guard. EAN-13 has 15 pieces (its
// leading digit has none of its own), EAN-8 has 11.
class SymbolSequence {
 public:
  static constexpr std::size_t kMaxPieces = 15;

  void append(std::u16string_view pattern, bool guard) {
    if (size_ == kMaxPieces) full();
    pieces_[size_++] = SymbolPiece{pattern, guard};
  }
  std::span<const SymbolPiece> pieces() const& { return {pieces_.data(), size_}; }
  // The pieces live in the sequence: a temporary's would dangle.
  std::span<const SymbolPiece> pieces() const&& = delete;

  // Where the drawing reads the surface's current point back: after the start guard, and after
  // the check digit's pattern (the piece before the end guard).
  static constexpr std::size_t kStartGuardPiece = 0;
  std::size_t checkDigitPiece() const { return size_ - 2; }

 private:
  [[noreturn]] static void full();
  std::array<SymbolPiece, kMaxPieces> pieces_{};
  std::size_t size_ = 0;
};

// The sequence of the EAN-13 symbol of 12 validated data digits; sets CheckSum and CheckDigit.
// The leading digit selects the parity of the left half. Needs the tables of BuildEANTables.
// A character that is not a digit raises subscript out of range (9) at its table lookup.
SymbolSequence EncodeEAN13(EANState& state, std::u16string_view zDigits);

// The same for EAN-8 from 7 validated data digits: the left half is all number set A.
SymbolSequence EncodeEAN8(EANState& state, std::u16string_view zDigits);

// The symbol as a string of "1" (bar) and "0" (space), one character per module: 95 for
// EAN-13, 67 for EAN-8.
std::u16string modulesOf(const SymbolSequence& sequence);

}  // namespace halvorin::ean
