// A program that uses Halvorin as any host does, built against an install (find_package or
// pkg-config) or the source tree (add_subdirectory): it draws a Code 128 symbol with its caption
// and a PDF417 symbol, and saves them as PNG files for the test to decode.
#include <iostream>
#include <memory>
#include <string>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/picturebox/picture_files.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

// Nothing here asks for C++20: the library's package does.
static_assert(__cplusplus >= 202002L, "the library's headers are C++20");

namespace {

using namespace halvorin;

void drawCode128(const std::string& text, const std::string& path) {
  auto box = std::make_shared<picturebox::PictureBox>();
  runtime::ObjectRef surface = box;
  double barHeight = 1.0;
  std::u16string barText = runtime::fromUtf8(text);
  component::quenBarcode barcode;
  barcode.Code128(surface, barHeight, barText, /*HasCaption=*/true);
  picturebox::savePng(*box->snapshot(), path, 96, 96);
}

void drawPdf417(const std::string& text, const std::string& path) {
  auto box = std::make_shared<picturebox::PictureBox>();
  picturebox::prepareForPixelDrawing(*box);
  runtime::ObjectRef surface = box;
  std::u16string barText = runtime::fromUtf8(text);
  component::quenBarcode barcode;
  barcode.pdf417(surface, barText);
  picturebox::savePng(*box->snapshot(), path, 96, 96);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: consumer CODE128-TEXT CODE128.png PDF417-TEXT PDF417.png\n";
    return 2;
  }
  try {
    drawCode128(argv[1], argv[2]);
    drawPdf417(argv[3], argv[4]);
  } catch (const runtime::Error& e) {
    std::cerr << "consumer: error " << e.number() << " (" << runtime::toUtf8(e.source())
              << "): " << runtime::toUtf8(e.description()) << '\n';
    return 1;
  }
  return 0;
}
