#include "image/framing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "halvorin/image/size_limits.h"
#include "halvorin/runtime/error.h"
#include "image/pixel_rows.h"
#include "image/row_scan.h"

namespace halvorin::picturebox {
namespace {

// Rounds a division towards minus infinity, for device pixels left of the origin.
std::int64_t floorDivide(std::int64_t n, std::int64_t d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The rows of `source` from (x, y) on, `width` by `height`, `fill` where it has none: made band
// by band, each of the source's bands one row here (shared when the frame takes whole rows, or
// when the part taken is all `fill`), and the rows beyond the source one row of `fill`. With a
// `marginBelow` of 0 or more, the rows below the last one holding anything but `fill` are cut
// to that many.
std::shared_ptr<const PictureRows> framedRows(const PictureRows& source, std::int64_t x,
                                              std::int64_t y, int width, int height,
                                              std::uint32_t fill, int marginBelow) {
  // The source's columns x <= c < x + width that it has, and where they go.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t right = std::min<std::int64_t>(x + width, source.width());
  const bool wholeRows = x == 0 && width == source.width();
  SharedRow blank;
  const auto blankRow = [&]() -> const SharedRow& {
    if (!blank) blank = SharedRow::filled(width, fill);
    return blank;
  };
  std::vector<Band> bands;
  bands.reserve(source.bands().size() + 2);
  if (y < 0) bands.push_back({0, blankRow()});
  // (A band whose row is the row of the band before it, as in a picture of one band per row,
  // goes on with the band made before it: one row here for each of the source's distinct rows.)
  const std::uint32_t* lastRow = nullptr;
  for (std::size_t b = 0; b < source.bands().size(); ++b) {
    const std::int64_t from = std::max<std::int64_t>(source.bands()[b].top, y);
    const std::int64_t to = std::min<std::int64_t>(source.bottomOf(b), y + height);
    if (from >= to) continue;
    const std::uint32_t* sourceRow = source.bands()[b].row.data();
    if (sourceRow == lastRow) continue;
    lastRow = sourceRow;
    const int top = static_cast<int>(from - y);
    if (wholeRows) {
      bands.push_back({top, source.bands()[b].row});
      continue;
    }
    const int taken = static_cast<int>(std::max<std::int64_t>(right - left, 0));
    const std::uint32_t* pixels = taken > 0 ? source.bands()[b].row.data() + left : nullptr;
    if (taken == 0 || firstOtherThan(pixels, taken, fill) == taken) {
      bands.push_back({top, blankRow()});
      continue;
    }
    SharedRow row = SharedRow::filled(width, fill);
    std::memcpy(row.data() + (left - x), pixels, static_cast<std::size_t>(taken) * 4);
    bands.push_back({top, std::move(row)});
  }
  const std::int64_t below = std::max<std::int64_t>(source.height() - y, 0);
  if (below < height) bands.push_back({static_cast<int>(below), blankRow()});
  if (marginBelow >= 0) {
    for (std::size_t i = bands.size(); i-- > 0;) {
      // (Read through a const row: the band's row may be shared with the source.)
      const SharedRow& row = bands[i].row;
      if (row == blank || firstOtherThan(row.data(), width, fill) == width) {
        continue;
      }
      const int keep = (i + 1 < bands.size() ? bands[i + 1].top : height) + marginBelow;
      if (keep < height) {
        while (bands.back().top >= keep) bands.pop_back();
        height = keep;
      }
      break;
    }
  }
  return std::make_shared<const PictureRows>(width, height, std::move(bands));
}

}  // namespace

SurfaceRect surfaceRect(const Picture& picture) {
  return {0, 0, picture.geometry().surfaceWidth, picture.geometry().surfaceHeight};
}

SurfaceRect pictureRect(const Picture& picture) {
  const PictureGeometry& g = picture.geometry();
  return {static_cast<int>(floorDivide(-g.originX, g.scale)),
          static_cast<int>(floorDivide(-g.originY, g.scale)),
          static_cast<int>(floorDivide(picture.width() - g.originX + g.scale - 1, g.scale)),
          static_cast<int>(floorDivide(picture.height() - g.originY + g.scale - 1, g.scale))};
}

std::optional<SurfaceRect> inkBounds(const Picture& picture, std::uint32_t background) {
  const int w = picture.width();
  const PictureRows& rows = picture.rows();
  int left = w, right = -1, top = picture.height(), bottom = -1;
  // Each band's row is looked at once, and a blank row shared by several bands (the white above
  // and below a drawing) once in all.
  const std::uint32_t* blank = nullptr;
  for (std::size_t i = 0; i < rows.bands().size(); ++i) {
    const std::uint32_t* row = rows.bands()[i].row.data();
    if (row == blank) continue;
    const int first = firstOtherThan(row, w, background);
    if (first == w) {
      blank = row;
      continue;
    }
    const int last = lastOtherThan(row, w, background);
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, rows.bands()[i].top);
    bottom = rows.bottomOf(i) - 1;
  }
  if (right < 0) return std::nullopt;
  const PictureGeometry& g = picture.geometry();
  return SurfaceRect{static_cast<int>(floorDivide(left - g.originX, g.scale)),
                     static_cast<int>(floorDivide(top - g.originY, g.scale)),
                     static_cast<int>(floorDivide(right - g.originX, g.scale)) + 1,
                     static_cast<int>(floorDivide(bottom - g.originY, g.scale)) + 1};
}

Picture framedPicture(const Picture& picture, const SurfaceRect& frame, std::uint32_t fill) {
  return framedWithMarginBelow(picture, frame, -1, fill);
}

Picture framedWithMarginBelow(const Picture& picture, const SurfaceRect& frame, int marginBelow,
                              std::uint32_t fill) {
  const PictureGeometry& g = picture.geometry();
  const std::int64_t scale = g.scale;
  const std::int64_t width = std::int64_t{frame.width()} * scale;
  const std::int64_t height = std::int64_t{frame.height()} * scale;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  // The device pixel of the picture at the frame's top left corner.
  const std::int64_t fromX = g.originX + frame.left * scale;
  const std::int64_t fromY = g.originY + frame.top * scale;
  PictureGeometry geometry = g;
  geometry.originX = static_cast<int>(-frame.left * scale);
  geometry.originY = static_cast<int>(-frame.top * scale);
  return Picture(framedRows(picture.rows(), fromX, fromY, static_cast<int>(width),
                            static_cast<int>(height), fill, marginBelow),
                 geometry, picture.vectors());
}

}  // namespace halvorin::picturebox
