// Encoder speed: a short mixed text and a thousand bytes of every value.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_texts.h"
#include "symbologies/pdf417/encode_pdf417.h"

namespace {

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

void BM_EncodeMixedText100(benchmark::State& state) { encode(state, halvorin::bench::mixedText()); }
void BM_EncodeBytes1000(benchmark::State& state) {
  encode(state, halvorin::bench::thousandBytes());
}

BENCHMARK(BM_EncodeMixedText100);
BENCHMARK(BM_EncodeBytes1000);

}  // namespace

BENCHMARK_MAIN();
