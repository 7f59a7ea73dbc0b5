#include "halvorin/picturebox/png.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>

#include "halvorin/picturebox/output_file.h"
#include "halvorin/runtime/error.h"
#include "picturebox/pixel_rows.h"

namespace halvorin::picturebox {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

[[noreturn]] void raiseDeviceError() {
  throw runtime::Error(57, std::u16string(runtime::kLibrarySource), u"Device I/O error");
}

// Where the encoder's bytes go: a stream or a byte vector.
struct Sink {
  std::ostream* stream = nullptr;
  std::vector<std::uint8_t>* bytes = nullptr;
  bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  // No C++ exception may cross libpng's C frames: a failure is noted and reported by
  // libpng's own error path.
  try {
    if (sink->stream) {
      sink->stream->write(reinterpret_cast<const char*>(data),
                          static_cast<std::streamsize>(length));
      if (!*sink->stream) sink->failed = true;
    } else {
      sink->bytes->insert(sink->bytes->end(), data, data + length);
    }
  } catch (...) {
    sink->failed = true;
  }
  if (sink->failed) png_error(png, "write failed");
}

void flushBytes(png_structp png) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (!sink->stream) return;
  try {
    sink->stream->flush();
    if (!*sink->stream) sink->failed = true;
  } catch (...) {
    sink->failed = true;
  }
  if (sink->failed) png_error(png, "flush failed");
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng's own handler prints the message to standard error; the library prints nothing, and
// reports the failure as its error instead.
[[noreturn]] void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

png_uint_32 pixelsPerMetre(double dpi) {
  const double ppm = std::nearbyint(dpi / kMetresPerInch);
  // PNG limits the density to 31 bits.
  if (!std::isfinite(dpi) || dpi <= 0 || !(ppm >= 1 && ppm <= 2147483647.0)) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  return static_cast<png_uint_32>(ppm);
}

struct Layout {
  png_uint_32 width;
  png_uint_32 height;
  png_uint_32 ppmX;
  png_uint_32 ppmY;
  bool oneBit;
};

// Packs a row as 1-bit greyscale (white 1, black 0), eight pixels a byte from the most
// significant bit, without a branch per pixel; true when every pixel was pure black or white.
bool packOneBit(const std::uint32_t* pixels, std::size_t width, png_bytep out) {
  std::uint32_t other = 0;
  std::size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint32_t byte = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::uint32_t p = pixels[x + k];
      byte |= static_cast<std::uint32_t>(p == kWhitePixel) << (7 - k);
      other |= static_cast<std::uint32_t>(p != kWhitePixel) &
               static_cast<std::uint32_t>(p != kBlackPixel);
    }
    out[x / 8] = static_cast<png_byte>(byte);
  }
  if (x < width) {
    std::uint32_t byte = 0;
    for (std::size_t k = 0; x + k < width; ++k) {
      const std::uint32_t p = pixels[x + k];
      byte |= static_cast<std::uint32_t>(p == kWhitePixel) << (7 - k);
      other |= static_cast<std::uint32_t>(p != kWhitePixel) &
               static_cast<std::uint32_t>(p != kBlackPixel);
    }
    out[x / 8] = static_cast<png_byte>(byte);
  }
  return other == 0;
}

void packRgb(const std::uint32_t* pixels, std::size_t width, png_bytep out) {
  for (std::size_t x = 0; x < width; ++x) {
    out[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
    out[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
    out[3 * x + 2] = static_cast<png_byte>(pixels[x]);
  }
}

// Every band's row packed once, 1-bit when the whole picture allows it (found in the same pass),
// else 8-bit RGB.
struct PackedRows {
  bool oneBit = true;
  std::size_t stride = 0;
  std::vector<png_byte> bytes;  // one packed row per band
};

PackedRows packRows(const PictureRows& rows) {
  PackedRows packed;
  const auto width = static_cast<std::size_t>(rows.width());
  const std::vector<Band>& bands = rows.bands();
  packed.stride = (width + 7) / 8;
  packed.bytes.resize(packed.stride * bands.size());
  for (std::size_t i = 0; i < bands.size() && packed.oneBit; ++i) {
    packed.oneBit = packOneBit(bands[i].row.data(), width, packed.bytes.data() + i * packed.stride);
  }
  if (packed.oneBit) return packed;
  packed.stride = width * 3;
  packed.bytes.resize(packed.stride * bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    packRgb(bands[i].row.data(), width, packed.bytes.data() + i * packed.stride);
  }
  return packed;
}

// libpng reports errors by longjmp to here, so this function holds no object with a
// destructor; false when libpng gave up.
bool encodeRows(png_structp png, png_infop info, const PictureRows& rows, const Layout& layout,
                const PackedRows& packed) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, layout.width, layout.height, layout.oneBit ? 1 : 8,
               layout.oneBit ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, layout.ppmX, layout.ppmY, PNG_RESOLUTION_METER);
  // Each row is filtered against the one above: the rows of a band, nearly all rows of a
  // symbol, become zeros, which run-length matching packs as fast as it reads them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  const std::vector<Band>& bands = rows.bands();
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // libpng takes a row to write as writable, though it only reads it.
    auto* row = const_cast<png_bytep>(packed.bytes.data() + i * packed.stride);
    for (int y = bands[i].top; y < rows.bottomOf(i); ++y) png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

void encode(const Picture& picture, double dpiX, double dpiY, Sink& sink) {
  if (picture.width() <= 0 || picture.height() <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  const png_uint_32 ppmX = pixelsPerMetre(dpiX);
  const png_uint_32 ppmY = pixelsPerMetre(dpiY);
  const PackedRows packed = packRows(picture.rows());
  const Layout layout{static_cast<png_uint_32>(picture.width()),
                      static_cast<png_uint_32>(picture.height()), ppmX, ppmY, packed.oneBit};

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, ignoreWarning);
  if (!png) runtime::raise(runtime::RuntimeError::OutOfMemory);
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    runtime::raise(runtime::RuntimeError::OutOfMemory);
  }
  png_set_write_fn(png, &sink, writeBytes, flushBytes);
  const bool ok = encodeRows(png, info, picture.rows(), layout, packed);
  png_destroy_write_struct(&png, &info);
  if (sink.failed) raiseDeviceError();
  if (!ok) runtime::raise(runtime::RuntimeError::OutOfMemory);
}

}  // namespace

void writePng(const Picture& picture, std::ostream& out, double dpiX, double dpiY) {
  Sink sink;
  sink.stream = &out;
  encode(picture, dpiX, dpiY, sink);
}

std::vector<std::uint8_t> encodePng(const Picture& picture, double dpiX, double dpiY) {
  std::vector<std::uint8_t> bytes;
  Sink sink;
  sink.bytes = &bytes;
  encode(picture, dpiX, dpiY, sink);
  return bytes;
}

void savePng(const Picture& picture, const std::string& path, double dpiX, double dpiY) {
  // Encoding first: a picture that cannot be written never touches the file system.
  saveFile(path, encodePng(picture, dpiX, dpiY));
}

}  // namespace halvorin::picturebox
