// Where a draw's time goes: one late-bound Line on a surface that does nothing and on the
// picture box, a whole Code 128 draw at growing lengths (its cost per module should not grow),
// and PNG encoding of a drawn picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/pdf417/bench_texts.h"
#include "format/png.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "image/pixel_rows.h"
#include "io/output_file.h"
#include "symbologies/surface/surface.h"

namespace {

using namespace halvorin;

// Answers every member and does nothing: what is left is the cost of the call itself.
class NullSurface : public runtime::Dispatch {
 public:
  runtime::DispId memberId(std::u16string_view) override { return 1; }
  runtime::Variant invoke(runtime::DispId, runtime::Invoke,
                          std::span<runtime::Variant> args) override {
    benchmark::DoNotOptimize(args.data());
    return {};
  }
};

// One module's Line, as the Code 128 module makes it: 16-bit x and top, Double bottom.
void drawModules(benchmark::State& state, const runtime::ObjectRef& object) {
  surface::Surface surface(object);
  std::int16_t x = 6;
  for (auto _ : state) {
    surface.line(x, std::int16_t{5}, x, 72.0, (x & 1) != 0 ? surface::kBlack : surface::kWhite);
    x = x == 150 ? std::int16_t{6} : static_cast<std::int16_t>(x + 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void LateBoundLineOnNullSurface(benchmark::State& state) {
  drawModules(state, std::make_shared<NullSurface>());
}
BENCHMARK(LateBoundLineOnNullSurface);

void LateBoundLineOnPictureBox(benchmark::State& state) {
  auto box = std::make_shared<picturebox::PictureBox>();
  picturebox::prepareForPixelDrawing(*box);
  runtime::putProperty(box, u"Width", 160.0 * 15);
  runtime::putProperty(box, u"Height", 73.0 * 15);
  drawModules(state, box);
}
BENCHMARK(LateBoundLineOnPictureBox);

std::u16string textOfLength(std::size_t length) {
  std::u16string text;
  while (text.size() < length) text += u"Halvorin 1234567890 ab";
  text.resize(length);
  return text;
}

// A whole draw on one box, as a host printing many labels makes it; the cost per module (the
// counter) stays flat as the text grows.
void Code128DrawByLength(benchmark::State& state) {
  std::u16string text = textOfLength(static_cast<std::size_t>(state.range(0)));
  component::quenBarcode barcode;
  auto box = std::make_shared<picturebox::PictureBox>();
  runtime::ObjectRef surface = box;
  double barHeight = 1;
  for (auto _ : state) barcode.Code128(surface, barHeight, text, false);
  const double values = (box->pixelWidth() - 8) / 11;  // the surface is 11 per value plus 8
  state.counters["values"] = values;
  state.counters["per_value"] =
      benchmark::Counter(values * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Code128DrawByLength)->Arg(0)->Arg(12)->Arg(120)->Arg(1200);

// A whole draw of each bar-drawn symbology on one box, and the picture taken, as the
// side-by-side benchmark measures it: what is left when the modules are drawn.
void DrawLinear(benchmark::State& state) {
  component::quenBarcode barcode;
  auto box = std::make_shared<picturebox::PictureBox>();
  runtime::ObjectRef surface = box;
  double barHeight = 1;
  std::int16_t wholeHeight = 1;
  std::u16string text;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        text = u"AB12345678cd";
        barcode.Code128(surface, barHeight, text, false);
        break;
      case 1:
        text = u"CODE39TEST";
        barcode.Code39(surface, barHeight, text);
        break;
      case 2:
        text = u"400638133393";
        barcode.EAN13(surface, wholeHeight, text, false);
        break;
      default:
        text = u"9638507";
        barcode.EAN8(surface, wholeHeight, text, false);
        break;
    }
    benchmark::DoNotOptimize(box->snapshot());
  }
  static const char* const kNames[] = {"Code 128", "Code 39", "EAN-13", "EAN-8"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(DrawLinear)->DenseRange(0, 3);

std::shared_ptr<picturebox::Picture> drawn(bool pdf417) {
  component::quenBarcode barcode;
  auto box = std::make_shared<picturebox::PictureBox>();
  runtime::ObjectRef surface = box;
  if (pdf417) {
    picturebox::prepareForPixelDrawing(*box);
    std::u16string text = bench::thousandBytes();
    barcode.pdf417(surface, text);
  } else {
    double barHeight = 1;
    std::u16string text = u"AB12345678cd";
    barcode.Code128(surface, barHeight, text, true);
  }
  return box->snapshot();
}

void EncodePng(benchmark::State& state) {
  const auto picture = drawn(state.range(0) != 0);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = picturebox::encodePng(*picture, 96, 96).size();
  state.SetLabel((state.range(0) != 0 ? "PDF417 1,000 bytes, " : "Code 128 with caption, ") +
                 std::to_string(picture->width()) + "x" + std::to_string(picture->height()) +
                 " in " + std::to_string(picture->rows().bands().size()) + " bands, " +
                 std::to_string(bytes) + " bytes");
}
BENCHMARK(EncodePng)->Arg(0)->Arg(1);

// The careful write of a file (a temporary renamed onto the old file), in a RAM-backed folder so
// that the disk is not what is measured.
void SaveFile(benchmark::State& state) {
  const std::vector<std::uint8_t> png = picturebox::encodePng(*drawn(false), 96, 96);
  const std::string path = "/dev/shm/halvorin-drawing-bench.png";
  for (auto _ : state) picturebox::saveFile(path, png);
  std::remove(path.c_str());
}
BENCHMARK(SaveFile);

}  // namespace

BENCHMARK_MAIN();
