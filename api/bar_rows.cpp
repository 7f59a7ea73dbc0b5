#include "api/bar_rows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "image/pixel_rows.h"
#include "image/row_scan.h"

namespace halvorin::api {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A run of identical rows.
struct Run {
  picturebox::SharedRow row;
  int count;
};

bool sameRow(const picturebox::SharedRow& a, const picturebox::SharedRow& b, int width) {
  return a == b || std::memcmp(a.data(), b.data(), sizeof(std::uint32_t) * width) == 0;
}

// The vectors with `shift` surface pixels added below `from`: what starts below moves down, a
// rectangle across it grows.
std::shared_ptr<const picturebox::VectorDrawing> shifted(
    const std::shared_ptr<const picturebox::VectorDrawing>& vectors, double from, double shift) {
  if (!vectors) return vectors;
  auto moved = std::make_shared<picturebox::VectorDrawing>(*vectors);
  for (picturebox::VectorElement& e : moved->elements) {
    if (e.y >= from) {
      e.y += shift;
    } else if (e.kind == picturebox::VectorElement::Kind::Rectangle && e.y + e.height > from) {
      e.height = std::max(0.0, e.height + shift);
    }
  }
  return moved;
}

}  // namespace

int barTopRow(Symbology symbology) {
  return symbology == Symbology::EAN13 || symbology == Symbology::EAN8 ? 10 : 5;
}

namespace {

// The first row from `top` down whose pixel in column `x` is white, or the picture's height: one
// look per band.
int firstWhiteRow(const picturebox::PictureRows& rows, int top, int x) {
  const std::vector<picturebox::Band>& bands = rows.bands();
  auto band = std::upper_bound(bands.begin(), bands.end(), top,
                               [](int y, const picturebox::Band& b) { return y < b.top; });
  for (--band; band != bands.end(); ++band) {
    if (band->row.data()[x] == kWhite) return std::max(top, band->top);
  }
  return rows.height();
}

// Rows like the picture's row `top` (device) added or dropped, so that the black run of device
// column `last` from it, plus `extra` device rows, is `wanted`.
BarRows stretched(const picturebox::Picture& drawn, int top, int last, int extra, int wanted) {
  const picturebox::PictureGeometry& g = drawn.geometry();
  const picturebox::PictureRows& rows = drawn.rows();
  const int width = rows.width();
  const int measured = firstWhiteRow(rows, top, last) - top + extra;
  int change = wanted - measured;
  if (change == 0 || measured <= 0) return {std::nullopt, measured};

  std::vector<Run> runs;
  runs.reserve(rows.bands().size());
  std::size_t at = 0;  // the run holding the bars' first row
  int offset = 0;      // that row's place in it
  for (std::size_t i = 0; i < rows.bands().size(); ++i) {
    const int bandTop = rows.bands()[i].top;
    const int count = rows.bottomOf(i) - bandTop;
    if (top >= bandTop && top < bandTop + count) {
      at = runs.size();
      offset = top - bandTop;
    }
    runs.push_back({rows.bands()[i].row, count});
  }
  if (change > 0) {
    runs[at].count += change;
  } else {
    // Dropped from the rows after the first that are like it.
    int toDrop = -change;
    int dropped = 0;
    for (std::size_t i = at; i < runs.size() && toDrop > 0; ++i) {
      if (i > at && !sameRow(runs[i].row, runs[at].row, width)) break;
      const int spare = i == at ? runs[i].count - offset - 1 : runs[i].count;
      const int take = std::min(spare, toDrop);
      runs[i].count -= take;
      toDrop -= take;
      dropped += take;
    }
    change = -dropped;
  }
  std::vector<picturebox::Band> bands;
  bands.reserve(runs.size());
  int y = 0;
  for (Run& run : runs) {
    if (run.count == 0) continue;
    bands.push_back({y, std::move(run.row)});
    y += run.count;
  }
  auto newRows = std::make_shared<const picturebox::PictureRows>(width, y, std::move(bands));
  const double from = static_cast<double>(top + 1 - g.originY) / g.scale;
  picturebox::PictureGeometry geometry = g;
  geometry.surfaceHeight += (change + (change > 0 ? g.scale - 1 : 0)) / g.scale;
  return {
      picturebox::Picture(std::move(newRows), geometry,
                          shifted(drawn.vectors(), from, static_cast<double>(change) / g.scale)),
      measured + change};
}

}  // namespace

BarRows withBarRows(const picturebox::Picture& drawn, Symbology symbology, int wanted) {
  const picturebox::PictureGeometry& g = drawn.geometry();
  const int top = g.originY + barTopRow(symbology) * g.scale;
  if (top < 0 || top >= drawn.height()) return {std::nullopt, 0};
  // The last bar of every symbology is black, and no caption stands beside it: its column's
  // black run is the bars' height (EAN's, an end guard's, 5 modules more).
  const std::uint32_t* first = drawn.rows().row(top);
  const int last = picturebox::lastOtherThan(first, drawn.rows().width(), kWhite);
  if (last < 0) return {std::nullopt, 0};
  const bool ean = symbology == Symbology::EAN13 || symbology == Symbology::EAN8;
  return stretched(drawn, top, last, ean ? -5 * g.scale : 0, wanted);
}

BarRows withBarRowsAt(const picturebox::Picture& drawn, int topRow, int column, int offsetRows,
                      int wanted) {
  const picturebox::PictureGeometry& g = drawn.geometry();
  const int top = g.originY + topRow * g.scale;
  const int x = g.originX + column * g.scale;
  if (top < 0 || top >= drawn.height() || x < 0 || x >= drawn.width()) return {std::nullopt, 0};
  if (drawn.rows().row(top)[x] == kWhite) return {std::nullopt, 0};
  return stretched(drawn, top, x, offsetRows * g.scale, wanted);
}

std::optional<picturebox::Picture> withBottomMargin(const picturebox::Picture& framed, int margin) {
  const picturebox::PictureRows& rows = framed.rows();
  const int width = rows.width();
  int lastInk = -1;
  for (std::size_t i = rows.bands().size(); i-- > 0;) {
    const std::uint32_t* row = rows.bands()[i].row.data();
    if (picturebox::firstOtherThan(row, width, kWhite) < width) {
      lastInk = rows.bottomOf(i) - 1;
      break;
    }
  }
  const int keep = lastInk + 1 + margin;
  if (lastInk < 0 || keep >= framed.height()) return std::nullopt;
  std::vector<picturebox::Band> bands;
  for (const picturebox::Band& band : rows.bands()) {
    if (band.top < keep) bands.push_back(band);
  }
  return picturebox::Picture(
      std::make_shared<const picturebox::PictureRows>(width, keep, std::move(bands)),
      framed.geometry(), framed.vectors());
}

}  // namespace halvorin::api
