#include "cli/samples.h"

#include <filesystem>
#include <vector>

#include "cli/draw_symbol.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/picturebox/png.h"

namespace halvorin::cli {
namespace {

struct Sample {
  const char* file;
  SymbolRequest request;
};

std::vector<Sample> samples() {
  return {
      {"code128-digits.png", {Symbology::Code128, u"1234567890", 1.0, true}},
      {"code128-mixed.png", {Symbology::Code128, u"AB12345678cd", 1.0, true}},
      {"code128-label.png", {Symbology::Code128, u"Halvorin label #42", 0.5, true}},
      {"code39-plain.png", {Symbology::Code39, u"CODE39", 1.0, true}},
      {"code39-check.png", {Symbology::Code39, u"HALVORIN-42 $/+%", 1.0, true, true}},
      {"ean13.png", {Symbology::EAN13, u"400638133393", 1.0, true}},
      {"ean8.png", {Symbology::EAN8, u"9638507", 1.0, true}},
      {"pdf417-short.png", {Symbology::Pdf417, u"Halvorin PDF417", 1.0, false}},
      {"pdf417-mixed.png",
       {Symbology::Pdf417,
        u"Invoice 2026-12-22, order 000123456789: 3 items, total 149.90 EUR. Thank you!", 1.0,
        false}},
  };
}

}  // namespace

int writeSamples(const std::string& folder, double dpi, std::ostream& progress) {
  std::filesystem::create_directories(folder);
  int written = 0;
  for (Sample sample : samples()) {
    sample.request.dpi = dpi;
    const auto picture = drawSymbol(sample.request);
    const std::string path = (std::filesystem::path(folder) / sample.file).string();
    picturebox::savePng(*picture, path, dpi, dpi);
    progress << "halvorin: wrote " << path << " (" << picture->width() << " x " << picture->height()
             << " pixels)\n";
    ++written;
  }
  return written;
}

}  // namespace halvorin::cli
