// A run of modules, as the box sees them on its surface: vertical Line calls in pixel scale that
// are given the same flags and the same ends as the vertical line before them, and differ only
// in their column (a whole number, given twice) and their colour. The first such line is kept:
// its flags and ends as keys, its ends in pixels. What follows it is then one pixel column
// painted over the same rows, or, while the raster's row for those rows is this box's alone,
// one store into that row; the box keeps a run storing until any other call, or a picture taken,
// may move or share the row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/variant.h"
#include "image/colour.h"
#include "picturebox/scalar_key.h"

namespace halvorin::picturebox {

class RasterPainter;

class ModuleRun {
 public:
  // Keeps the flags and ends of a vertical Line just drawn in pixel scale (its arguments as Line
  // takes them; its ends in pixels). Nothing is kept, and the last line is forgotten, when one
  // of them is not a scalar.
  void keepLine(std::span<const runtime::Variant> args, double topPixels,
                double bottomPixels) noexcept;
  // Forgets the last line (a run that is storing stops first: end()).
  void forgetLine() noexcept { line_.reset(); }
  bool hasLine() const noexcept { return line_.has_value(); }
  // Whether `args` are the next module of the last line: its flags and ends, a whole column
  // given twice and a whole colour.
  bool isNextModule(std::span<const runtime::Variant> args) const noexcept {
    return line_ && continuesLine(args);
  }
  double topPixels() const noexcept { return line_->topPixels; }
  double bottomPixels() const noexcept { return line_->bottomPixels; }

  // Storing into the row of the raster (`row` at the surface's column 0, `columns` wide, each
  // column `scale` device pixels) from the module at column x, just painted, on. For the last
  // line only, after keepLine.
  void startStoring(std::uint32_t* row, int columns, int scale, std::int32_t x) noexcept {
    row_ = row;
    columns_ = static_cast<std::uint64_t>(columns);
    scale_ = scale;
    lastX_ = x;
  }
  bool isStoring() const noexcept { return row_ != nullptr; }
  // The next module stored into the row: false, with nothing done, for any call that is not
  // one (another member, other arguments, a colour the box refuses, a column off the surface).
  bool store(runtime::Invoke kind, std::span<const runtime::Variant> args) {
    // (A run that is storing has its last line.)
    if (!(row_ && isCall(kind) && continuesLine(args))) return false;
    const std::int32_t colour = args[5].toLong();
    const std::int32_t x = args[1].toLong();
    if (!(isColourNumber(colour) && static_cast<std::uint64_t>(x) < columns_)) return false;
    storeAt(x, pixelFromColour(colour));
    return true;
  }
  // store() for the Line call whose six arguments would be these values, each as the Variant
  // it makes (kLineFlags, x1, ..., colour: the surface facade's Line), without making them: the
  // same checks on the same scalars, the same store.
  template <typename X1, typename Y1, typename X2, typename Y2>
  bool storeTyped(std::int16_t flags, X1 x1, Y1 y1, X2 x2, Y2 y2, std::int32_t colour) noexcept {
    // A whole column given twice: the same 16- or 32-bit type, the same value.
    constexpr bool kWholeColumn = std::is_same_v<X1, X2> && (std::is_same_v<X1, std::int16_t> ||
                                                             std::is_same_v<X1, std::int32_t>);
    if constexpr (!kWholeColumn) {
      return false;
    } else {
      if (!(row_ && x1 == x2 && line_->flags.matches(runtime::Variant(flags)) &&
            line_->top.matches(runtime::Variant(y1)) &&
            line_->bottom.matches(runtime::Variant(y2)))) {
        return false;
      }
      const std::int32_t x = x1;
      if (!(isColourNumber(colour) && static_cast<std::uint64_t>(x) < columns_)) return false;
      storeAt(x, pixelFromColour(colour));
      return true;
    }
  }
  // A module of the run given other ends that cover the same device rows (a bar that reaches
  // further than the ones before it, cut by the bottom edge as they are): stored as the next,
  // its ends the last line's from now on. False, with nothing done, for any other call.
  bool storeWithOtherEnds(runtime::Invoke kind, std::span<const runtime::Variant> args,
                          RasterPainter& raster);
  // The column of the last module stored (the print position while storing).
  std::int32_t lastColumn() const noexcept { return lastX_; }
  // Stops storing; the last line stays kept.
  void stopStoring() noexcept { row_ = nullptr; }

 private:
  struct Line {
    ScalarKey flags;
    ScalarKey top;
    ScalarKey bottom;
    double topPixels;
    double bottomPixels;
  };

  static bool isCall(runtime::Invoke kind) noexcept {
    return kind == runtime::Invoke::Call || kind == runtime::Invoke::Get;
  }
  static bool isWholeNumber(const runtime::Variant& v) noexcept {
    return v.type() == runtime::VarType::Integer || v.type() == runtime::VarType::Long;
  }
  // Six arguments, the column a 16- or 32-bit integer given twice, the colour a whole number.
  static bool isModule(std::span<const runtime::Variant> args) noexcept {
    return args.size() == 6 && isWholeNumber(args[1]) && args[3].sameScalar(args[1]) &&
           isWholeNumber(args[5]);
  }
  bool continuesLine(std::span<const runtime::Variant> args) const noexcept {
    return isModule(args) && line_->flags.matches(args[0]) && line_->top.matches(args[2]) &&
           line_->bottom.matches(args[4]);
  }
  void storeAt(std::int32_t x, std::uint32_t pixel) noexcept {
    std::uint32_t* at = row_ + x * scale_;
    for (std::int64_t c = 0; c < scale_; ++c) at[c] = pixel;
    lastX_ = x;
  }

  std::optional<Line> line_;
  std::uint32_t* row_ = nullptr;  // the band's row at the surface's column 0; null: not storing
  std::uint64_t columns_ = 0;
  std::int64_t scale_ = 1;
  std::int32_t lastX_ = 0;
};

}  // namespace halvorin::picturebox
