#include "format/png.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "format/band_deflate.h"
#include "halvorin/runtime/error.h"
#include "image/pixel_rows.h"

namespace halvorin::picturebox {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
// What zlib's checksums start from, as it gives them for no bytes.
constexpr uLong kCrcOfNothing = 0;
constexpr uLong kAdlerOfNothing = 1;
// The end chunk, which holds nothing: its length, its type and their CRC.
constexpr std::uint8_t kEndChunk[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

[[noreturn]] void raiseDeviceError() {
  throw runtime::Error(57, std::u16string(runtime::kLibrarySource), u"Device I/O error");
}

std::uint32_t pixelsPerMetre(double dpi) {
  const double ppm = std::nearbyint(dpi / kMetresPerInch);
  // PNG limits the density to 31 bits.
  if (!std::isfinite(dpi) || dpi <= 0 || !(ppm >= 1 && ppm <= 2147483647.0)) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  return static_cast<std::uint32_t>(ppm);
}

// Packs a row as 1-bit greyscale (white 1, black 0), eight pixels a byte from the most
// significant bit; true when every pixel was pure black or white. No branch per pixel: with
// SSE2, four pixels are compared at once.
bool packOneBit(const std::uint32_t* pixels, std::size_t width, std::uint8_t* out) {
  std::size_t x = 0;
  bool pure = true;
#if defined(__SSE2__)
  // The lanes' bits come low lane first; PNG wants the first pixel in the high bit.
  static constexpr std::uint8_t kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14,
                                                 1, 9, 5, 13, 3, 11, 7, 15};
  const __m128i white = _mm_set1_epi32(static_cast<int>(kWhitePixel));
  const __m128i black = _mm_setzero_si128();
  __m128i allPure = _mm_set1_epi32(-1);
  for (; x + 8 <= width; x += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x + 4));
    const __m128i whiteA = _mm_cmpeq_epi32(a, white);
    const __m128i whiteB = _mm_cmpeq_epi32(b, white);
    allPure = _mm_and_si128(allPure, _mm_or_si128(whiteA, _mm_cmpeq_epi32(a, black)));
    allPure = _mm_and_si128(allPure, _mm_or_si128(whiteB, _mm_cmpeq_epi32(b, black)));
    const int high = _mm_movemask_ps(_mm_castsi128_ps(whiteA));
    const int low = _mm_movemask_ps(_mm_castsi128_ps(whiteB));
    out[x / 8] = static_cast<std::uint8_t>(kReversed[high] << 4 | kReversed[low]);
  }
  pure = _mm_movemask_epi8(allPure) == 0xFFFF;
#endif
  std::uint32_t other = 0;
  for (std::size_t byteStart = x; byteStart < width; byteStart += 8) {
    std::uint32_t byte = 0;
    for (std::size_t k = 0; k < 8 && byteStart + k < width; ++k) {
      const std::uint32_t p = pixels[byteStart + k];
      byte |= static_cast<std::uint32_t>(p == kWhitePixel) << (7 - k);
      other |= static_cast<std::uint32_t>(p != kWhitePixel) &
               static_cast<std::uint32_t>(p != kBlackPixel);
    }
    out[byteStart / 8] = static_cast<std::uint8_t>(byte);
  }
  return pure && other == 0;
}

void packRgb(const std::uint32_t* pixels, std::size_t width, std::uint8_t* out) {
  for (std::size_t x = 0; x < width; ++x) {
    out[3 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
    out[3 * x + 1] = static_cast<std::uint8_t>(pixels[x] >> 8);
    out[3 * x + 2] = static_cast<std::uint8_t>(pixels[x]);
  }
}

// Every band's row packed once, 1-bit when the whole picture allows it (found in the same pass),
// else 8-bit RGB.
struct PackedRows {
  bool oneBit = true;
  std::size_t stride = 0;
  std::vector<std::uint8_t> bytes;  // one packed row per band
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

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk is its length, its type, its data and the CRC of type and data. The data is written
// after beginChunk, straight into the file's bytes, and endChunk fills in the length and adds
// the CRC: the chunk's bytes are never copied.
std::size_t beginChunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
  appendBigEndian(out, 0);
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  return typeAt;
}

void endChunk(std::vector<std::uint8_t>& out, std::size_t typeAt) {
  const std::size_t size = out.size() - typeAt - 4;
  for (int i = 0; i < 4; ++i) out[typeAt - 4 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  const uLong crc = crc32_z(kCrcOfNothing, out.data() + typeAt, size + 4);
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The Adler-32 of `count` copies of a piece of `length` bytes whose own checksum is `piece`:
// combined by doubling, so a band of many equal rows costs a few steps, not a pass over it.
uLong repeatedAdler(uLong piece, std::size_t length, std::size_t count) {
  uLong total = kAdlerOfNothing;
  auto run = static_cast<z_off_t>(length);
  while (count > 0) {
    if (count & 1) total = adler32_combine(total, piece, run);
    count >>= 1;
    if (count > 0) {
      piece = adler32_combine(piece, piece, run);
      run *= 2;
    }
  }
  return total;
}

// One compressor per thread, kept from one picture to the next: making one allocates its window
// and tables (a quarter of a megabyte), which would cost more than compressing a label.
class Compressor {
 public:
  static z_stream& thisThread(int level, int windowBits, int memoryLevel) {
    thread_local Compressor compressor;
    z_stream& z = compressor.stream_;
    if (!compressor.ready_) {
      if (deflateInit2(&z, level, Z_DEFLATED, -windowBits, memoryLevel, Z_DEFAULT_STRATEGY) !=
          Z_OK) {
        runtime::raise(runtime::RuntimeError::OutOfMemory);
      }
      compressor.ready_ = true;
    } else if (deflateReset(&z) != Z_OK) {
      runtime::raise(runtime::RuntimeError::OutOfMemory);
    }
    return z;
  }
  ~Compressor() {
    if (ready_) deflateEnd(&stream_);
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

// Raw deflate by zlib of all rows, each band's row repeated.
void deflateRows(std::span<const RowBand> bands, std::size_t size, std::vector<std::uint8_t>& out) {
  constexpr int kLevel = 1;
  constexpr int kWindowBits = 15;
  constexpr int kMemoryLevel = 8;
  std::vector<std::uint8_t> all;
  all.reserve(size);
  for (const RowBand& band : bands) {
    for (std::size_t r = 0; r < band.count; ++r)
      all.insert(all.end(), band.row.begin(), band.row.end());
  }
  z_stream& z = Compressor::thisThread(kLevel, kWindowBits, kMemoryLevel);
  const std::size_t start = out.size();
  out.resize(start + deflateBound(&z, static_cast<uLong>(all.size())));
  z.next_in = all.data();
  z.avail_in = static_cast<uInt>(all.size());
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const int status = deflate(&z, Z_FINISH);
  if (status != Z_STREAM_END) runtime::raise(runtime::RuntimeError::OutOfMemory);
  out.resize(start + z.total_out);
}

// The zlib stream of the image, every row unfiltered (filter type 0) after its filter byte,
// appended to `out`. A 1-bit picture's bands go to deflateBands, which codes each distinct row
// once and the rows of a band as one match. Any other picture goes to zlib at its fastest level,
// which finds a band's rows as long matches too. The Adler-32 is worked out per band, not over
// every byte.
void appendImageData(const PictureRows& rows, const PackedRows& packed,
                     std::vector<std::uint8_t>& out) {
  const std::size_t line = packed.stride + 1;
  const std::vector<Band>& bands = rows.bands();
  // Each band's row with its filter byte.
  std::vector<std::uint8_t> lines(line * bands.size());
  std::vector<RowBand> rowBands;
  rowBands.reserve(bands.size());
  uLong adler = kAdlerOfNothing;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    std::uint8_t* first = lines.data() + i * line;
    first[0] = 0;
    std::memcpy(first + 1, packed.bytes.data() + i * packed.stride, packed.stride);
    const auto count = static_cast<std::size_t>(rows.bottomOf(i) - bands[i].top);
    rowBands.push_back({std::span<const std::uint8_t>(first, line), count});
    adler = adler32_combine(adler, repeatedAdler(adler32_z(1, first, line), line, count),
                            static_cast<z_off_t>(line * count));
  }

  // The zlib header: deflate with a 32 KiB window, and the check bits.
  out.push_back(0x78);
  out.push_back(0x01);
  if (packed.oneBit && line <= kMaxDeflateRow) {
    out.reserve(out.size() + lines.size() + lines.size() / 8 + 64 + 4 + 12);
    deflateBands(rowBands, out);
  } else {
    deflateRows(rowBands, line * static_cast<std::size_t>(rows.height()), out);
  }
  appendBigEndian(out, static_cast<std::uint32_t>(adler));
}

std::vector<std::uint8_t> encode(const Picture& picture, double dpiX, double dpiY) {
  if (picture.width() <= 0 || picture.height() <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  const std::uint32_t ppmX = pixelsPerMetre(dpiX);
  const std::uint32_t ppmY = pixelsPerMetre(dpiY);
  const PackedRows packed = packRows(picture.rows());

  std::vector<std::uint8_t> png;
  // The signature, the header and density chunks, the image data's chunk without its data, and
  // the end chunk; the data, as a band deflate's worst case takes, or more later.
  png.reserve(8 + 25 + 21 + 12 + 12 + 2 + 4 + 64 + packed.bytes.size() * 9 / 8);
  png.insert(png.end(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  std::size_t chunk = beginChunk(png, "IHDR");
  appendBigEndian(png, static_cast<std::uint32_t>(picture.width()));
  appendBigEndian(png, static_cast<std::uint32_t>(picture.height()));
  // Bit depth, colour type (0 greyscale, 2 RGB), deflate, adaptive filtering, no interlace.
  png.insert(png.end(), {static_cast<std::uint8_t>(packed.oneBit ? 1 : 8),
                         static_cast<std::uint8_t>(packed.oneBit ? 0 : 2), 0, 0, 0});
  endChunk(png, chunk);
  chunk = beginChunk(png, "pHYs");
  appendBigEndian(png, ppmX);
  appendBigEndian(png, ppmY);
  png.push_back(1);  // per metre
  endChunk(png, chunk);
  chunk = beginChunk(png, "IDAT");
  appendImageData(picture.rows(), packed, png);
  endChunk(png, chunk);
  png.insert(png.end(), std::begin(kEndChunk), std::end(kEndChunk));
  return png;
}

}  // namespace

void writePng(const Picture& picture, std::ostream& out, double dpiX, double dpiY) {
  const std::vector<std::uint8_t> png = encode(picture, dpiX, dpiY);
  try {
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.flush();
  } catch (...) {
    raiseDeviceError();
  }
  if (!out) raiseDeviceError();
}

std::vector<std::uint8_t> encodePng(const Picture& picture, double dpiX, double dpiY) {
  return encode(picture, dpiX, dpiY);
}

}  // namespace halvorin::picturebox
