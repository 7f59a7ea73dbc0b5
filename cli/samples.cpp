#include "cli/samples.h"

#include <filesystem>
#include <vector>

#include "halvorin/halvorin.h"

namespace halvorin::cli {
namespace {

struct Sample {
  const char* file;
  Symbology symbology;
  const char* text;
  Options options;
};

std::vector<Sample> samples() {
  return {
      {"code128-digits.png", Symbology::Code128, "1234567890", {.caption = true}},
      {"code128-mixed.png", Symbology::Code128, "AB12345678cd", {.caption = true}},
      {"code128-label.png",
       Symbology::Code128,
       "Halvorin label #42",
       {.caption = true, .barHeight = 0.5}},
      {"code39-plain.png", Symbology::Code39, "CODE39", {.caption = true}},
      {"code39-check.png",
       Symbology::Code39,
       "HALVORIN-42 $/+%",
       {.caption = true, .checkCharacter = true}},
      {"ean13.png", Symbology::EAN13, "400638133393", {.caption = true}},
      {"ean8.png", Symbology::EAN8, "9638507", {.caption = true}},
      {"ean13-add-on.png", Symbology::EAN13, "400638133393", {.caption = true, .addOn = "12"}},
      {"upca.png", Symbology::UPCA, "03600029145", {.caption = true}},
      {"upce.png", Symbology::UPCE, "0123456", {.caption = true, .addOn = "54321"}},
      {"isbn.png", Symbology::ISBN, "978-3-16-148410-0", {.caption = true, .addOn = "51234"}},
      {"gs1-128.png", Symbology::GS1_128, "(01)09521234543213(10)ABC123", {.caption = true}},
      {"sscc.png", Symbology::SSCC18, "10614141000041239", {.caption = true}},
      {"itf14.png", Symbology::ITF14, "1540014128876", {.caption = true}},
      {"pdf417-short.png", Symbology::PDF417, "Halvorin PDF417", {}},
      {"pdf417-mixed.png",
       Symbology::PDF417,
       "Invoice 2026-12-22, order 000123456789: 3 items, total 149.90 EUR. Thank you!",
       {}},
  };
}

}  // namespace

int writeSamples(const std::string& folder, double dpi, std::ostream& progress) {
  std::filesystem::create_directories(folder);
  int written = 0;
  for (Sample sample : samples()) {
    sample.options.dpi = dpi;
    const Image image = draw(sample.symbology, sample.text, sample.options);
    const std::string path = (std::filesystem::path(folder) / sample.file).string();
    image.save(path);
    progress << "halvorin: wrote " << path << " (" << image.width() << " x " << image.height()
             << " pixels)\n";
    ++written;
  }
  return written;
}

}  // namespace halvorin::cli
