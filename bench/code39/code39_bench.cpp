// Code 39 figures: the tables, validation and encoding without a surface, and a whole draw on
// the built-in picture box.
#include <benchmark/benchmark.h>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "symbologies/code39/code39_tables.h"
#include "symbologies/code39/encode_code39.h"
#include "symbologies/code39/validate_code39.h"

namespace {

using namespace halvorin;

const std::u16string kText = u"CODE39TEST";

void Code39Encode(benchmark::State& state) {
  const bool check = state.range(0) != 0;
  code39::Code39State module;
  for (auto _ : state) {
    module.DataText = kText;
    module.WithCheckSum = check;
    code39::BuildCode39Table(module);
    code39::ValidateCode39Text(module);
    code39::EncodeCode39(module);
    benchmark::DoNotOptimize(module.SymbolValues.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(check ? "with check character" : "without check character");
}
BENCHMARK(Code39Encode)->Arg(0)->Arg(1);

void Code39DrawToPictureBox(benchmark::State& state) {
  const bool caption = state.range(0) != 0;
  component::quenBarcode barcode;
  runtime::ObjectRef box = std::make_shared<picturebox::PictureBox>();
  double barHeight = 1;
  std::u16string text = kText;
  bool check = false;
  for (auto _ : state) {
    barcode.Code39(box, barHeight, text, check, caption);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(caption ? "with caption" : "bars only");
}
BENCHMARK(Code39DrawToPictureBox)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
