// Halvorin and zint side by side, interleaved in one process, on the same symbols: encoding
// alone, drawing into a picture in memory, and writing a PNG file (to a RAM-backed folder, so
// the disk is not what is measured). For every case and stage it prints both medians, the
// ratio zint / ours (above 1: we are faster) and both pictures' sizes.
//
//   versus_zint_bench [--rounds N] [--folder DIR] [--filter TEXT]
#include <zint.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/pdf417/bench_texts.h"
#include "code128/code128_tables.h"
#include "code128/encode_code128.h"
#include "code39/code39_tables.h"
#include "code39/encode_code39.h"
#include "code39/validate_code39.h"
#include "ean/ean_tables.h"
#include "ean/encode_ean.h"
#include "ean/validate_ean.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/picturebox/png.h"
#include "halvorin/runtime/codepage.h"
#include "pdf417/encode_pdf417.h"

namespace {

using namespace halvorin;
using Clock = std::chrono::steady_clock;

enum class Kind { Code128, Code39, EAN13, EAN8, PDF417 };

struct Case {
  std::string name;
  Kind kind;
  std::u16string text;
  // zint at our PDF417 geometry: the same level and columns, 2-pixel modules, 4-module rows.
  bool ourGeometry = false;
};

// ---- Ours ------------------------------------------------------------------------------------

void encodeOurs(const Case& c) {
  switch (c.kind) {
    case Kind::Code128: {
      thread_local code128::Code128State s;
      code128::BuildCode128Table(s);
      code128::EncodeCode128(s, c.text);
      break;
    }
    case Kind::Code39: {
      thread_local code39::Code39State s;
      s.DataText = c.text;
      code39::BuildCode39Table(s);
      code39::ValidateCode39Text(s);
      code39::EncodeCode39(s);
      break;
    }
    case Kind::EAN13:
    case Kind::EAN8: {
      thread_local ean::EANState s;
      ean::BuildEANTables(s);
      s.DigitText = c.text;
      s.KindText = c.kind == Kind::EAN13 ? u"EAN13" : u"EAN8";
      ean::ValidateBarText(s);
      const auto sequence =
          c.kind == Kind::EAN13 ? ean::EncodeEAN13(s, c.text) : ean::EncodeEAN8(s, c.text);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      (void)sequence;
      break;
    }
    case Kind::PDF417: {
      std::int16_t level = -1, columns = 0, code = 0;
      const std::u16string glyphs = pdf417::EncodePDF417(c.text, level, columns, code);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      (void)glyphs;
      break;
    }
  }
}

// Draws on `box` and returns the picture, as a host printing many labels on one box would.
std::shared_ptr<picturebox::Picture> drawOurs(const Case& c, runtime::ObjectRef& box) {
  component::quenBarcode barcode;
  std::u16string text = c.text;
  double height = 1.0;
  std::int16_t wholeHeight = 1;
  switch (c.kind) {
    case Kind::Code128:
      barcode.Code128(box, height, text, false);
      break;
    case Kind::Code39:
      barcode.Code39(box, height, text);
      break;
    case Kind::EAN13:
      barcode.EAN13(box, wholeHeight, text, false);
      break;
    case Kind::EAN8:
      barcode.EAN8(box, wholeHeight, text, false);
      break;
    case Kind::PDF417:
      barcode.pdf417(box, text);
      break;
  }
  return static_cast<picturebox::PictureBox&>(*box).snapshot();
}

runtime::ObjectRef newBox(const Case& c) {
  auto box = std::make_shared<picturebox::PictureBox>();
  if (c.kind == Kind::PDF417) picturebox::prepareForPixelDrawing(*box);
  return box;
}

// ---- zint ------------------------------------------------------------------------------------

struct ZintSymbol {
  zint_symbol* symbol = ZBarcode_Create();
  ~ZintSymbol() { ZBarcode_Delete(symbol); }
};

void setUpZint(zint_symbol* s, const Case& c, int pdfLevel, int pdfColumns, int pdfRows) {
  ZBarcode_Clear(s);
  s->show_hrt = 0;
  s->scale = 0.5f;  // zint draws two pixels per module at scale 1
  s->input_mode = DATA_MODE;
  s->output_options = BARCODE_NO_QUIET_ZONES;
  switch (c.kind) {
    case Kind::Code128:
      s->symbology = BARCODE_CODE128;
      s->height = 72;
      break;
    case Kind::Code39:
      s->symbology = BARCODE_CODE39;
      s->height = 72;
      break;
    case Kind::EAN13:
    case Kind::EAN8:
      s->symbology = BARCODE_EANX;
      s->height = 72;
      break;
    case Kind::PDF417:
      s->symbology = BARCODE_PDF417;
      if (c.ourGeometry) {
        s->option_1 = pdfLevel;
        s->option_2 = pdfColumns;
        s->scale = 1.0f;                              // 2-pixel modules, as our font draws them
        s->height = static_cast<float>(pdfRows * 4);  // 8-pixel rows: 4 modules each
      }
      break;
  }
}

int checked(int result, zint_symbol* s) {
  if (result >= ZINT_ERROR) {
    std::fprintf(stderr, "zint: %s\n", s->errtxt);
    std::exit(1);
  }
  return result;
}

// ---- Timing ----------------------------------------------------------------------------------

double secondsOf(const std::function<void()>& f, int iterations) {
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) f();
  return std::chrono::duration<double>(Clock::now() - start).count() / iterations;
}

// Iterations for a batch of about 5 ms.
int iterationsFor(const std::function<void()>& f) {
  int n = 1;
  while (n < (1 << 24)) {
    if (secondsOf(f, n) * n > 0.005) break;
    n *= 2;
  }
  return n;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string formatTime(double seconds) {
  char buffer[32];
  if (seconds < 1e-6) {
    std::snprintf(buffer, sizeof buffer, "%.0f ns", seconds * 1e9);
  } else if (seconds < 1e-3) {
    std::snprintf(buffer, sizeof buffer, "%.2f us", seconds * 1e6);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f ms", seconds * 1e3);
  }
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  std::filesystem::path folder = "/dev/shm";
  std::string filter;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--folder") == 0) folder = argv[i + 1];
    if (std::strcmp(argv[i], "--filter") == 0) filter = argv[i + 1];
  }
  if (!std::filesystem::is_directory(folder)) folder = std::filesystem::temp_directory_path();
  const std::string ourPng = (folder / "halvorin-versus-ours.png").string();
  const std::string zintPng = (folder / "halvorin-versus-zint.png").string();

  std::u16string sixty;
  while (sixty.size() < 60) sixty += u"Halvorin 1234567890 ab";
  sixty.resize(60);
  const std::vector<Case> cases = {
      {"Code 128 \"AB12345678cd\"", Kind::Code128, u"AB12345678cd"},
      {"Code 128, 60 characters", Kind::Code128, sixty},
      {"Code 39 \"CODE39TEST\"", Kind::Code39, u"CODE39TEST"},
      {"EAN-13 \"400638133393\"", Kind::EAN13, u"400638133393"},
      {"EAN-8 \"9638507\"", Kind::EAN8, u"9638507"},
      {"PDF417, 100 characters", Kind::PDF417, bench::mixedText()},
      {"PDF417, 100 characters, our geometry", Kind::PDF417, bench::mixedText(), true},
      {"PDF417, 1,000 bytes", Kind::PDF417, bench::thousandBytes()},
      {"PDF417, 1,000 bytes, our geometry", Kind::PDF417, bench::thousandBytes(), true},
  };

  std::printf("Halvorin and zint %d.%d.%d side by side, %u cores, %d interleaved rounds\n",
              ZBarcode_Version() / 10000, ZBarcode_Version() / 100 % 100, ZBarcode_Version() % 100,
              std::thread::hardware_concurrency(), rounds);
  std::printf("%-40s %-8s %12s %12s %7s  %-11s %-11s\n", "case", "stage", "ours", "zint", "zint/us",
              "our size", "zint size");

  for (const Case& c : cases) {
    if (!filter.empty() && c.name.find(filter) == std::string::npos) continue;
    // Our level, columns and rows, for zint at our geometry.
    std::int16_t level = -1, columns = 0, code = 0;
    int rows = 0;
    if (c.kind == Kind::PDF417) {
      const std::u16string glyphs = pdf417::EncodePDF417(c.text, level, columns, code);
      rows = static_cast<int>(std::count(glyphs.begin(), glyphs.end(), u'\n'));
    }
    // The same bytes for both: the code page's, as our encoder takes the text.
    const std::string data = runtime::toAnsi(c.text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int length = static_cast<int>(data.size());

    ZintSymbol z;
    runtime::ObjectRef box = newBox(c);
    std::string ourSize, zintSize;
    {
      const auto picture = drawOurs(c, box);
      ourSize = std::to_string(picture->width()) + "x" + std::to_string(picture->height());
      setUpZint(z.symbol, c, level, columns, rows);
      checked(ZBarcode_Encode_and_Buffer(z.symbol, bytes, length, 0), z.symbol);
      zintSize =
          std::to_string(z.symbol->bitmap_width) + "x" + std::to_string(z.symbol->bitmap_height);
    }

    struct Stage {
      const char* name;
      std::function<void()> ours, zint;
    };
    const std::vector<Stage> stages = {
        {"encode", [&] { encodeOurs(c); },
         [&] {
           setUpZint(z.symbol, c, level, columns, rows);
           checked(ZBarcode_Encode(z.symbol, bytes, length), z.symbol);
         }},
        {"draw", [&] { (void)drawOurs(c, box); },
         [&] {
           setUpZint(z.symbol, c, level, columns, rows);
           checked(ZBarcode_Encode_and_Buffer(z.symbol, bytes, length, 0), z.symbol);
         }},
        {"png", [&] { picturebox::savePng(*drawOurs(c, box), ourPng, 96, 96); },
         [&] {
           setUpZint(z.symbol, c, level, columns, rows);
           std::snprintf(z.symbol->outfile, sizeof z.symbol->outfile, "%s", zintPng.c_str());
           checked(ZBarcode_Encode_and_Print(z.symbol, bytes, length, 0), z.symbol);
         }},
    };
    for (const Stage& stage : stages) {
      const int oursN = iterationsFor(stage.ours), zintN = iterationsFor(stage.zint);
      std::vector<double> ours, zint;
      for (int r = 0; r < rounds; ++r) {  // interleaved, so drifts of the machine hit both
        ours.push_back(secondsOf(stage.ours, oursN));
        zint.push_back(secondsOf(stage.zint, zintN));
      }
      const double o = median(ours), zz = median(zint);
      std::printf("%-40s %-8s %12s %12s %7.2f  %-11s %-11s\n", c.name.c_str(), stage.name,
                  formatTime(o).c_str(), formatTime(zz).c_str(), zz / o, ourSize.c_str(),
                  zintSize.c_str());
      std::fflush(stdout);
    }
  }
  std::filesystem::remove(ourPng);
  std::filesystem::remove(zintPng);
  return 0;
}
