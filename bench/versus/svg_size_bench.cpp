// The SVG of the 257-byte ticket beside zint's: its size in bytes (the counter "bytes") and the
// time to make it. zint writes its SVG to a file only (ZBarcode_Print), which is read back.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zint.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "halvorin/halvorin.h"

namespace {

std::string ticket() {
  std::string text =
      "Billett/\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82/\xE4\xB9\x97\xE8\xBB\x8A\xE5\x88\xB8/"
      "\xCE\x95\xCE\xB9\xCF\x83\xCE\xB9\xCF\x84\xCE\xAE\xCF\x81\xCE\xB9\xCE\xBF: Oslo S "
      "\xE2\x86\x92 Bergen, 2026-12-24 07:25, vogn 3 sete 42, \xC3\x86rlig pris 49 \xE2\x82\xAC. "
      "\xD0\x9F\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0\xD0\xB6\xD0\xB8\xD1\x80: "
      "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2. "
      "\xE5\xBA\xA7\xE5\xB8\xAD: \xE6\x8C\x87\xE5\xAE\x9A\xE5\xB8\xAD\xE3\x80\x82 "
      "\xCE\x9A\xCE\xB1\xCE\xBB\xCF\x8C \xCF\x84\xCE\xB1\xCE\xBE\xCE\xAF\xCE\xB4\xCE\xB9! Ref ";
  text.append(257 - text.size(), 'X');
  return text;
}

void OursSvg(benchmark::State& state) {
  const std::string text = ticket();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = halvorin::draw(halvorin::Symbology::PDF417, text).svg();
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ZintSvg(benchmark::State& state) {
  const std::string text = ticket();
  const std::string path = "/tmp/halvorin-zint-" + std::to_string(::getpid()) + ".svg";
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          ZBarcode_Delete);
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = UNICODE_MODE;
    symbol->eci = 26;
    std::strncpy(symbol->outfile, path.c_str(), sizeof symbol->outfile - 1);
    if (ZBarcode_Encode_and_Print(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()), 0) >= ZINT_ERROR) {
      state.SkipWithError(symbol->errtxt);
      return;
    }
    std::ifstream in(path, std::ios::binary);
    bytes = std::string(std::istreambuf_iterator<char>(in), {}).size();
  }
  ::unlink(path.c_str());
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(OursSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZintSvg)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
