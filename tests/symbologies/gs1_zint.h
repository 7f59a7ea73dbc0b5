// zint's modules for the same data, the oracle the encoders' module strings are compared with.
#pragma once

#include <zint.h>

#include <memory>
#include <optional>
#include <string>

namespace halvorin::testing {

// The first row of zint's symbol as '1'/'0' modules, or nothing when zint refuses the data.
inline std::optional<std::string> zintModules(int symbology, const std::string& data,
                                              int inputMode = DATA_MODE) {
  const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                        &ZBarcode_Delete);
  symbol->symbology = symbology;
  symbol->input_mode = inputMode;
  if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size())) >= ZINT_ERROR) {
    return std::nullopt;
  }
  std::string modules;
  for (int x = 0; x < symbol->width; ++x) {
    modules.push_back((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1 ? '1' : '0');
  }
  return modules;
}

}  // namespace halvorin::testing
