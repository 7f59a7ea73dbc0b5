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

  // The band holding the bars' first row, and that row's place in it.
  const std::vector<picturebox::Band>& source = rows.bands();
  std::size_t at = 0;
  while (at + 1 < source.size() && source[at + 1].top <= top) ++at;
  const int offset = top - source[at].top;
  // Rows are dropped from the bars' first band (keeping the first row) and the bands after it
  // that are like it, as far as they go.
  const auto spareRows = [&](std::size_t i) {
    return static_cast<int>(rows.bottomOf(i)) - source[i].top - (i == at ? offset + 1 : 0);
  };
  const auto dropsFrom = [&](std::size_t i) {
    return i == at || (i > at && sameRow(source[i].row, source[at].row, width));
  };
  std::vector<picturebox::Band> bands;
  bands.reserve(source.size());
  int y = 0;
  int toDrop = std::max(-change, 0);
  int dropped = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    int count = rows.bottomOf(i) - source[i].top;
    if (i == at && change > 0) count += change;
    if (i >= at && dropped < toDrop) {
      if (dropsFrom(i)) {
        const int take = std::min(spareRows(i), toDrop - dropped);
        count -= take;
        dropped += take;
      } else {
        toDrop = dropped;  // a band unlike the bars' first row ends the dropping
      }
    }
    if (count == 0) continue;
    bands.push_back({y, source[i].row});
    y += count;
  }
  if (change < 0) change = -dropped;  // as many as there were to drop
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

}  // namespace halvorin::api
