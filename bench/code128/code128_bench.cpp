// Code 128 figures: encoding alone, and a whole draw on the built-in picture box.
#include <benchmark/benchmark.h>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "symbologies/code128/code128_tables.h"
#include "symbologies/code128/encode_code128.h"

namespace {

using namespace halvorin;

const std::u16string kText = u"AB12345678cd";

void Code128Encode(benchmark::State& state) {
  code128::Code128State module;
  for (auto _ : state) {
    code128::BuildCode128Table(module);
    code128::EncodeCode128(module, kText);
    benchmark::DoNotOptimize(module.SymbolValues.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Code128Encode);

void Code128DrawToPictureBox(benchmark::State& state) {
  const bool caption = state.range(0) != 0;
  component::quenBarcode barcode;
  runtime::ObjectRef box = std::make_shared<picturebox::PictureBox>();
  double barHeight = 1;
  std::u16string text = kText;
  for (auto _ : state) {
    barcode.Code128(box, barHeight, text, caption);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(caption ? "with caption" : "bars only");
}
BENCHMARK(Code128DrawToPictureBox)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
