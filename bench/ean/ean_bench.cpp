// EAN-13 and EAN-8 figures: encoding alone (tables, validation, module sequence), and a whole
// draw on the built-in picture box, bars only and with the digits.
#include <benchmark/benchmark.h>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "symbologies/ean/ean_tables.h"
#include "symbologies/ean/encode_ean.h"
#include "symbologies/ean/validate_ean.h"

namespace {

using namespace halvorin;

const std::u16string kEAN13Digits = u"400638133393";
const std::u16string kEAN8Digits = u"9638507";

void EANEncode(benchmark::State& state) {
  const bool ean13 = state.range(0) == 13;
  ean::EANState module;
  module.KindText = ean13 ? u"EAN13" : u"EAN8";
  module.DigitText = ean13 ? kEAN13Digits : kEAN8Digits;
  for (auto _ : state) {
    ean::BuildEANTables(module);
    ean::ValidateBarText(module);
    const ean::SymbolSequence sequence = ean13 ? ean::EncodeEAN13(module, module.DigitText)
                                               : ean::EncodeEAN8(module, module.DigitText);
    benchmark::DoNotOptimize(sequence);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(ean13 ? "EAN-13" : "EAN-8");
}
BENCHMARK(EANEncode)->Arg(13)->Arg(8);

void EANDrawToPictureBox(benchmark::State& state) {
  const bool ean13 = state.range(0) == 13;
  const bool caption = state.range(1) != 0;
  component::quenBarcode barcode;
  runtime::ObjectRef box = std::make_shared<picturebox::PictureBox>();
  std::int16_t barHeight = 1;
  std::u16string text = ean13 ? kEAN13Digits : kEAN8Digits;
  for (auto _ : state) {
    if (ean13) {
      barcode.EAN13(box, barHeight, text, caption);
    } else {
      barcode.EAN8(box, barHeight, text, caption);
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(ean13 ? "EAN-13, " : "EAN-8, ") +
                 (caption ? "with caption" : "bars only"));
}
BENCHMARK(EANDrawToPictureBox)->ArgsProduct({{13, 8}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
