#include "halvorin/picturebox/png.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

#include "halvorin/picturebox/output_file.h"
#include "halvorin/runtime/error.h"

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

bool isBlackAndWhite(const Picture& picture) {
  for (std::uint32_t p : picture.pixels()) {
    if (p != kBlackPixel && p != kWhitePixel) return false;
  }
  return true;
}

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

void packRow(const Picture& picture, int y, bool oneBit, png_bytep row) {
  const std::uint32_t* pixels =
      picture.pixels().data() +
      static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width());
  const auto width = static_cast<std::size_t>(picture.width());
  if (oneBit) {
    std::fill(row, row + (width + 7) / 8, png_byte{0});
    for (std::size_t x = 0; x < width; ++x) {
      if (pixels[x] == kWhitePixel)
        row[x / 8] = static_cast<png_byte>(row[x / 8] | (0x80u >> (x % 8)));
    }
  } else {
    for (std::size_t x = 0; x < width; ++x) {
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
  }
}

// libpng reports errors by longjmp to here, so this function holds no object with a
// destructor; false when libpng gave up.
bool encodeRows(png_structp png, png_infop info, const Picture& picture, const Layout& layout,
                png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, layout.width, layout.height, layout.oneBit ? 1 : 8,
               layout.oneBit ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, layout.ppmX, layout.ppmY, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = 0; y < picture.height(); ++y) {
    packRow(picture, y, layout.oneBit, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

void encode(const Picture& picture, double dpiX, double dpiY, Sink& sink) {
  if (picture.width() <= 0 || picture.height() <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  const Layout layout{static_cast<png_uint_32>(picture.width()),
                      static_cast<png_uint_32>(picture.height()), pixelsPerMetre(dpiX),
                      pixelsPerMetre(dpiY), isBlackAndWhite(picture)};
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width()) * 3);

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, ignoreWarning);
  if (!png) runtime::raise(runtime::RuntimeError::OutOfMemory);
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    runtime::raise(runtime::RuntimeError::OutOfMemory);
  }
  png_set_write_fn(png, &sink, writeBytes, flushBytes);
  const bool ok = encodeRows(png, info, picture, layout, row.data());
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
