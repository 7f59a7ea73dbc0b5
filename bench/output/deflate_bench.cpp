// The PNG writer's band deflate beside libdeflate (Debian's libdeflate-dev) and zlib on the same
// rows: time and bytes. Ours is the whole PNG (packing the pixels, the band deflate, the chunks);
// the others only compress the image's filtered scanlines, packed beforehand as ours packs them
// (1-bit, filter byte 0), which counts in their favour. Their bytes are the IDAT's, so ours are
// given as the IDAT's too (the file's, less its 84 bytes of signature, chunks and zlib framing).
//
// The pictures are the facade's, at its defaults, of the side-by-side benchmark's texts.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "format/png.h"
#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"

namespace {

using namespace halvorin;

constexpr std::size_t kPngFraming = 8 + 25 + 21 + 12 + 12 + 2 + 4;

struct Case {
  const char* name;
  picturebox::Picture picture;
  std::vector<std::uint8_t> scanlines;  // each row's filter byte and its packed pixels
};

std::string repeated(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Halvorin 1234567890 ab";
  text.resize(length);
  return text;
}

std::vector<std::uint8_t> scanlinesOf(const picturebox::Picture& picture) {
  const auto width = static_cast<std::size_t>(picture.width());
  const std::size_t stride = (width + 7) / 8;
  std::vector<std::uint8_t> lines;
  for (int y = 0; y < picture.height(); ++y) {
    lines.push_back(0);
    const std::size_t at = lines.size();
    lines.resize(at + stride, 0);
    for (std::size_t x = 0; x < width; ++x) {
      if (picture.pixel(static_cast<int>(x), y) == 0xFFFFFF) lines[at + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return lines;
}

Case caseOf(const char* name, const Image& image) {
  const std::span<const std::uint32_t> pixels = image.pixels();
  picturebox::Picture picture(image.width(), image.height(),
                              std::vector<std::uint32_t>(pixels.begin(), pixels.end()));
  std::vector<std::uint8_t> lines = scanlinesOf(picture);
  return {name, std::move(picture), std::move(lines)};
}

std::vector<Case>& cases() {
  static std::vector<Case> all = [] {
    std::vector<Case> c;
    c.push_back(caseOf("Code 128 12", draw(Symbology::Code128, "AB12345678cd")));
    c.push_back(caseOf("Code 128 60", draw(Symbology::Code128, repeated(60))));
    c.push_back(caseOf("Code 39", draw(Symbology::Code39, "CODE39TEST")));
    c.push_back(caseOf("EAN-13", draw(Symbology::EAN13, "400638133393")));
    c.push_back(caseOf("EAN-8", draw(Symbology::EAN8, "9638507")));
    std::string invoice;
    const std::string piece = "Invoice 2024-0417, Total: 1234567.89 EUR; ship to Co. ";
    while (invoice.size() < 100) invoice += piece;
    invoice.resize(100);
    c.push_back(caseOf("PDF417 100", draw(Symbology::PDF417, invoice)));
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<std::uint8_t>((i * 131 + 7) % 256));
    c.push_back(caseOf("PDF417 1000", drawPdf417(bytes)));
    return c;
  }();
  return all;
}

void label(benchmark::State& state, const Case& c, std::size_t idatBytes) {
  state.SetLabel(std::string(c.name) + ", " + std::to_string(c.picture.width()) + " x " +
                 std::to_string(c.picture.height()) + ", " + std::to_string(idatBytes) + " bytes");
}

void Ours(benchmark::State& state) {
  const Case& c = cases()[static_cast<std::size_t>(state.range(0))];
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = picturebox::encodePng(c.picture, 96, 96);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  label(state, c, bytes - kPngFraming);
}

void Libdeflate(benchmark::State& state) {
  const Case& c = cases()[static_cast<std::size_t>(state.range(0))];
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
      libdeflate_alloc_compressor(static_cast<int>(state.range(1))), libdeflate_free_compressor);
  std::vector<std::uint8_t> out(
      libdeflate_deflate_compress_bound(compressor.get(), c.scanlines.size()));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = libdeflate_deflate_compress(compressor.get(), c.scanlines.data(), c.scanlines.size(),
                                        out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  label(state, c, bytes);
}

void Zlib(benchmark::State& state) {
  const Case& c = cases()[static_cast<std::size_t>(state.range(0))];
  z_stream z{};
  deflateInit2(&z, static_cast<int>(state.range(1)), Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&z, c.scanlines.size()));
  std::size_t bytes = 0;
  for (auto _ : state) {
    deflateReset(&z);
    z.next_in = const_cast<std::uint8_t*>(c.scanlines.data());
    z.avail_in = static_cast<uInt>(c.scanlines.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    bytes = z.total_out;
    benchmark::DoNotOptimize(out.data());
  }
  deflateEnd(&z);
  label(state, c, bytes);
}

void everyCase(benchmark::internal::Benchmark* b, std::vector<int> levels) {
  for (int i = 0; i < 7; ++i) {
    for (const int level : levels) b->Args({i, level});
  }
}

BENCHMARK(Ours)->Apply([](benchmark::internal::Benchmark* b) { everyCase(b, {0}); });
BENCHMARK(Libdeflate)->Apply([](benchmark::internal::Benchmark* b) { everyCase(b, {1, 6, 12}); });
BENCHMARK(Zlib)->Apply([](benchmark::internal::Benchmark* b) { everyCase(b, {1, 9}); });

}  // namespace

BENCHMARK_MAIN();
