// Writing what was drawn: SVG and PDF beside PNG, for a captioned Code 128 label and a PDF417
// symbol, and whole draws through the facade (which records the vectors too) at its default
// scale.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "halvorin/halvorin.h"

namespace {

using namespace halvorin;

struct Sample {
  Symbology symbology;
  const char* text;
  Options options;
};

const Sample kSamples[] = {
    {Symbology::Code128, "AB12345678cd", {.caption = true}},
    {Symbology::PDF417,
     "Invoice 2026-12-22, order 000123456789: 3 items, total 149.90 EUR. Thank you!",
     {}},
};

const Sample& sampleOf(const benchmark::State& state) {
  return kSamples[static_cast<std::size_t>(state.range(0))];
}

void label(benchmark::State& state, const Image& image, std::size_t bytes) {
  state.SetLabel(std::string(nameOf(sampleOf(state).symbology)) + ", " +
                 std::to_string(image.width()) + " x " + std::to_string(image.height()) +
                 " pixels, " + std::to_string(bytes) + " bytes");
  state.SetItemsProcessed(state.iterations());
}

void WritePng(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  const Image image = draw(s.symbology, s.text, s.options);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = image.png();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  label(state, image, bytes);
}
BENCHMARK(WritePng)->Arg(0)->Arg(1);

// The small pictures a program that wants a bare symbol writes: one pixel a module, bars 72
// pixels high, no quiet zone and no caption (as the side-by-side benchmark draws them), where
// what a PNG costs beside its pixels (its chunks, its codes) is most of the cost.
void WriteSmallPng(benchmark::State& state) {
  Options options{.scale = 1, .barHeight = 0.75, .quietZone = QuietZone::none()};
  const Image image = state.range(0) == 0   ? draw(Symbology::Code128, "AB12345678cd", options)
                      : state.range(0) == 1 ? draw(Symbology::EAN8, "9638507", options)
                                            : draw(Symbology::PDF417, kSamples[1].text,
                                                   {.quietZone = QuietZone::none()});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = image.png();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(std::to_string(image.width()) + " x " + std::to_string(image.height()) +
                 " pixels, " + std::to_string(bytes) + " bytes");
}
BENCHMARK(WriteSmallPng)->Arg(0)->Arg(1)->Arg(2);

void WriteSvg(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  const Image image = draw(s.symbology, s.text, s.options);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = image.svg();
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  label(state, image, bytes);
}
BENCHMARK(WriteSvg)->Arg(0)->Arg(1);

// From the vectors as the SVG (drawn again once for them, before the loop), onto cairo's PDF
// surface, whose formatting of numbers takes most of the time.
void WritePdf(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  const Image image = draw(s.symbology, s.text, s.options);
  std::size_t bytes = image.pdf().size();
  for (auto _ : state) {
    const std::vector<std::uint8_t> pdf = image.pdf();
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  label(state, image, bytes);
}
BENCHMARK(WritePdf)->Arg(0)->Arg(1);

// A whole label: draw (pixels and vectors), frame, encode.
void DrawAndWritePng(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = draw(s.symbology, s.text, s.options).png();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  label(state, draw(s.symbology, s.text, s.options), bytes);
}
BENCHMARK(DrawAndWritePng)->Arg(0)->Arg(1);

// A retail label for a 300 dpi printer, sized by its module (bars made the height asked and
// framed to the standard's quiet zone after the draw), beside the same label by resolution and
// scale (4 dots a module either way).
void DrawForPrinter(benchmark::State& state) {
  Options options{.caption = true};
  if (state.range(0) == 0) {
    options.xDimension = 0.33;
    options.printerDpi = 300;
  } else {
    options.scale = 4;
    options.dpi = 75;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = draw(Symbology::EAN13, "400638133393", options).png();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(std::string(state.range(0) == 0 ? "by X-dimension" : "by dpi and scale") + ", " +
                 std::to_string(bytes) + " bytes");
}
BENCHMARK(DrawForPrinter)->Arg(0)->Arg(1);

void DrawAndWriteSvg(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = draw(s.symbology, s.text, s.options).svg();
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  label(state, draw(s.symbology, s.text, s.options), bytes);
}
BENCHMARK(DrawAndWriteSvg)->Arg(0)->Arg(1);

void DrawAndWritePdf(benchmark::State& state) {
  const Sample& s = sampleOf(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> pdf = draw(s.symbology, s.text, s.options).pdf();
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  label(state, draw(s.symbology, s.text, s.options), bytes);
}
BENCHMARK(DrawAndWritePdf)->Arg(0)->Arg(1);

// A draw at 300 dpi alone (0) and while 14 other threads keep drawing PDF417 at 96 dpi (14): a
// draw at another resolution does not wait for the others.
void DrawAtAnotherResolution(benchmark::State& state) {
  const auto busyThreads = static_cast<int>(state.range(0));
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  const std::string longText(600, 'x');
  for (int t = 0; t < busyThreads; ++t) {
    busy.emplace_back([&] {
      while (!stop.load()) benchmark::DoNotOptimize(draw(Symbology::PDF417, longText));
    });
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(draw(Symbology::Code128, "AB12cd", {.caption = true, .dpi = 300}));
  }
  stop.store(true);
  for (std::thread& t : busy) t.join();
  state.SetLabel(std::to_string(busyThreads) + " threads drawing at 96 dpi meanwhile");
}
BENCHMARK(DrawAtAnotherResolution)->Arg(0)->Arg(14)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
