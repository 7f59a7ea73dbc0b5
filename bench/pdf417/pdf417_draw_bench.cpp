// Drawing speed: a whole quenBarcode.pdf417 call on a new picture box (set up as a host sets it
// up), with and without writing the picture as PNG.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_texts.h"
#include "format/png.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/dispatch.h"

namespace {

using namespace halvorin;

// Pixels, persistent drawing, white: what PDF417 leaves to its caller.
std::shared_ptr<picturebox::PictureBox> preparedBox() {
  auto box = std::make_shared<picturebox::PictureBox>();
  picturebox::prepareForPixelDrawing(*box);
  return box;
}

std::shared_ptr<picturebox::Picture> draw(std::u16string text) {
  const auto box = preparedBox();
  runtime::ObjectRef zObj = box;
  component::quenBarcode().pdf417(zObj, text);
  return box->snapshot();
}

void reportPicture(benchmark::State& state, const picturebox::Picture& picture) {
  state.counters["width_px"] = picture.width();
  state.counters["height_px"] = picture.height();
}

void drawText(benchmark::State& state, const std::u16string& text) {
  std::shared_ptr<picturebox::Picture> picture;
  for (auto _ : state) {
    picture = draw(text);
    benchmark::DoNotOptimize(picture);
  }
  reportPicture(state, *picture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_DrawMixedText100(benchmark::State& state) { drawText(state, bench::mixedText()); }
void BM_DrawBytes1000(benchmark::State& state) { drawText(state, bench::thousandBytes()); }

void BM_DrawAndEncodePngMixedText100(benchmark::State& state) {
  const std::u16string text = bench::mixedText();
  std::size_t pngBytes = 0;
  std::shared_ptr<picturebox::Picture> picture;
  for (auto _ : state) {
    picture = draw(text);
    const std::vector<std::uint8_t> png = picturebox::encodePng(*picture, 96, 96);
    pngBytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  reportPicture(state, *picture);
  state.counters["png_bytes"] = static_cast<double>(pngBytes);
}

BENCHMARK(BM_DrawMixedText100);
BENCHMARK(BM_DrawBytes1000);
BENCHMARK(BM_DrawAndEncodePngMixedText100);

}  // namespace

BENCHMARK_MAIN();
