// The bounds of halvorin::Options, both ends included: draw refuses a value outside them with
// error 5 "Invalid procedure call", and a host may read them to check its own input first (the
// command line states them in its help and its messages).
//
// Constants only, and deliberately outside the exported part of the library: nothing here is a
// symbol of the shared library.
#pragma once

#include <cstdint>

#include "halvorin/image/size_limits.h"

namespace halvorin {

template <typename T>
struct Bounds {
  T least;
  T most;
};

namespace limits {

// Options::scale (0 also, for the symbology's default).
inline constexpr Bounds<int> kScale{1, picturebox::kMaxScale};
// Options::dpi and Options::printerDpi; either may have a fraction.
inline constexpr Bounds<int> kDpi{1, 14400};
// QuietZone::modules.
inline constexpr Bounds<int> kQuietZoneModules{0, 1000};
// Options::captionPoints lies above 0 and at most this.
inline constexpr double kMostCaptionPoints = 1000;
// PDF417: Options::level, columns, rows, rowHeight and eci.
inline constexpr Bounds<int> kPdf417Level{0, 8};
inline constexpr Bounds<int> kPdf417Columns{1, 30};
inline constexpr Bounds<int> kPdf417Rows{3, 90};
inline constexpr Bounds<int> kPdf417RowHeight{1, 100};
inline constexpr Bounds<std::int32_t> kEci{0, 811799};

}  // namespace limits
}  // namespace halvorin
