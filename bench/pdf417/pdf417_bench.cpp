// Encoder speed: a short mixed text and a thousand bytes of every value.
#include <benchmark/benchmark.h>

#include <string>

#include "halvorin/runtime/codepage.h"
#include "pdf417/encode_pdf417.h"

namespace {

std::u16string mixedText() {
  std::u16string text;
  const std::u16string piece =
      u"Invoice 2024-0417, Total: 1234567.89 EUR; ship to M\u00FCller & Co. ";
  while (text.size() < 100) text += piece;
  text.resize(100);
  return text;
}

std::u16string thousandBytes() {
  std::u16string text;
  for (int i = 0; i < 1000; ++i) {
    text.push_back(halvorin::runtime::fromAnsiCode(static_cast<std::uint8_t>((i * 131 + 7) % 256)));
  }
  return text;
}

void encode(benchmark::State& state, const std::u16string& text) {
  for (auto _ : state) {
    std::int16_t level = -1, columns = 0, code = 0;
    std::u16string glyphs = halvorin::pdf417::EncodePDF417(text, level, columns, code);
    benchmark::DoNotOptimize(glyphs);
    if (glyphs.empty()) state.SkipWithError("no symbol");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_EncodeMixedText100(benchmark::State& state) { encode(state, mixedText()); }
void BM_EncodeBytes1000(benchmark::State& state) { encode(state, thousandBytes()); }

BENCHMARK(BM_EncodeMixedText100);
BENCHMARK(BM_EncodeBytes1000);

}  // namespace

BENCHMARK_MAIN();
