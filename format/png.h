// PNG output of a picture, with its pixel density (the pHYs chunk, in pixels per metre, from
// the dots per inch given).
//
// A picture whose every pixel is pure black (0x000000) or pure white (0xFFFFFF), as every
// barcode is, is written as 1-bit greyscale; any other picture as 8-bit RGB. Both read back to
// the same pixels. The file holds IHDR, pHYs, one IDAT and IEND; rows are unfiltered and each
// band of equal rows (image/pixel_rows.h) is packed once. A black and white picture's bands are
// compressed once each (format/band_deflate.h), a colour picture's rows by zlib.
//
// Failures raise runtime::Error: a picture with no pixels (a side of 0) or a density that is
// not a positive finite number below about 54.5 million dpi raises 5; a stream that fails
// raises 57 "Device I/O error".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "halvorin/image/picture.h"

namespace halvorin::picturebox {

void writePng(const Picture& picture, std::ostream& out, double dpiX, double dpiY);

std::vector<std::uint8_t> encodePng(const Picture& picture, double dpiX, double dpiY);

}  // namespace halvorin::picturebox
