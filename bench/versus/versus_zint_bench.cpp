// Halvorin and zint side by side, in one process, on the same symbols: encoding alone, drawing
// into a picture in memory, and writing a PNG file into a RAM-backed folder (so that the disk is
// not what is measured), both as a new file (as a batch of labels writes them) and over the
// same file again. Two pairings: the component on a picture box the host keeps against a zint
// symbol kept from call to call ("kept"), and halvorin::draw, as a program that just wants a
// symbol calls it, against zint making a new symbol per call ("call": ZBarcode_Create, its
// options, encode, buffer or print, ZBarcode_Delete). Google Benchmark runs every case, stage,
// pairing and library many times in random interleaving, so that drifts of a shared machine
// fall on both; the table gives per case, stage and pairing both medians, the ratio zint / ours
// (above 1: we are faster), the spread (the standard deviation over the mean of the
// repetitions), both pictures' sizes and both PNG files' bytes: ours of our picture, zint's of
// its own, and ours of zint's picture (the same pixels through both writers).
//
//   versus_zint_bench [--folder DIR] [Google Benchmark flags: --benchmark_filter=code128, ...]
//
// Like for like: zint draws one pixel per module (scale 0.5) with bars 72 pixels high and no
// quiet zones or text, as our drawing is one pixel per module and 72 pixels high (its pictures
// carry the drawing's own few blank columns and rows, which counts against us). PDF417 runs
// twice: at zint's own geometry, and at ours (our error correction level and columns, 2-pixel
// modules and 8-pixel rows). The facade is asked for the same pictures: one device pixel per
// module, bars 72 pixels high and no quiet zone for the linear codes; for PDF417 at zint's
// geometry zint's level, columns, 1-pixel modules and rows 3 modules high. Both libraries use
// the same allocator set-up: large blocks are not handed back to the system after every symbol.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/pdf417/bench_texts.h"
#include "format/png.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/halvorin.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/picturebox/picture_files.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "symbologies/code128/code128_tables.h"
#include "symbologies/code128/encode_code128.h"
#include "symbologies/code39/code39_tables.h"
#include "symbologies/code39/encode_code39.h"
#include "symbologies/code39/validate_code39.h"
#include "symbologies/ean/ean_tables.h"
#include "symbologies/ean/encode_ean.h"
#include "symbologies/ean/validate_ean.h"
#include "symbologies/pdf417/encode_pdf417.h"

namespace {

using namespace halvorin;
namespace fs = std::filesystem;

enum class Kind { Code128, Code39, EAN13, EAN8, PDF417 };

struct Case {
  std::string id;    // in benchmark names
  std::string name;  // in the table
  Kind kind;
  std::u16string text;
  // zint at our PDF417 geometry: the same level and columns, 2-pixel modules, 4-module rows.
  bool ourGeometry = false;
};

// ---- Ours ------------------------------------------------------------------------------------

// The encoder's state: the thread's, kept from call to call, or one made for the call.
template <typename State>
State& stateOf(bool kept, std::optional<State>& fresh) {
  thread_local State state;
  return kept ? state : fresh.emplace();
}

void encodeOurs(const Case& c, bool kept) {
  switch (c.kind) {
    case Kind::Code128: {
      std::optional<code128::Code128State> fresh;
      code128::Code128State& s = stateOf(kept, fresh);
      code128::BuildCode128Table(s);
      code128::EncodeCode128(s, c.text);
      benchmark::DoNotOptimize(s.SymbolValues.data());
      break;
    }
    case Kind::Code39: {
      std::optional<code39::Code39State> fresh;
      code39::Code39State& s = stateOf(kept, fresh);
      s.DataText = c.text;
      code39::BuildCode39Table(s);
      code39::ValidateCode39Text(s);
      code39::EncodeCode39(s);
      benchmark::DoNotOptimize(s.SymbolValues.data());
      break;
    }
    case Kind::EAN13:
    case Kind::EAN8: {
      std::optional<ean::EANState> fresh;
      ean::EANState& s = stateOf(kept, fresh);
      ean::BuildEANTables(s);
      s.DigitText = c.text;
      s.KindText = c.kind == Kind::EAN13 ? u"EAN13" : u"EAN8";
      ean::ValidateBarText(s);
      const auto sequence =
          c.kind == Kind::EAN13 ? ean::EncodeEAN13(s, c.text) : ean::EncodeEAN8(s, c.text);
      benchmark::DoNotOptimize(&sequence);
      break;
    }
    case Kind::PDF417: {
      std::int16_t level = -1, columns = 0, code = 0;
      const std::u16string glyphs = pdf417::EncodePDF417(c.text, level, columns, code);
      benchmark::DoNotOptimize(glyphs.data());
      break;
    }
  }
}

// Draws on `box` and returns the picture, as a host printing many labels on one box would:
// the methods take the host's own text (by reference, and only read it), as zint is given its
// own bytes.
std::shared_ptr<picturebox::Picture> drawOurs(const Case& c, runtime::ObjectRef& box) {
  component::quenBarcode barcode;
  thread_local std::u16string text;
  text.assign(c.text);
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

// ---- zint ------------------------------------------------------------------------------------

void setUpZint(zint_symbol* s, const Case& c, int pdfLevel, int pdfColumns, int pdfRows) {
  ZBarcode_Clear(s);
  // (A kept symbol holds the options of its last call: they start again from zint's own.)
  s->option_1 = -1;
  s->option_2 = 0;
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

void checked(int result, zint_symbol* s) {
  if (result >= ZINT_ERROR) {
    std::fprintf(stderr, "zint: %s\n", s->errtxt);
    std::exit(1);
  }
}

// ---- The cases, the stages and what each runs -----------------------------------------------

enum class Stage { Encode, Draw, PngNew, PngReplace };
constexpr Stage kStages[] = {Stage::Encode, Stage::Draw, Stage::PngNew, Stage::PngReplace};

const char* stageName(Stage stage) {
  switch (stage) {
    case Stage::Encode:
      return "encode";
    case Stage::Draw:
      return "draw";
    case Stage::PngNew:
      return "png";
    case Stage::PngReplace:
      return "png-again";
  }
  return "";
}

// A PNG stage writes this many files per run, each a new name, removed after the run.
constexpr benchmark::IterationCount kFilesPerRun = 1000;

// Everything a case needs, made once.
struct Prepared {
  Case c;
  std::string bytes;  // the text in the code page, as our encoder takes it, for zint
  std::int16_t level = -1, columns = 0;
  int rows = 0;
  runtime::ObjectRef box;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> zint{ZBarcode_Create(), ZBarcode_Delete};
  std::string ourSize, zintSize, facadeSize;
  // The PNG files: ours of the kept box's picture and of the facade's, zint's, ours of zint's.
  std::size_t ourBytes = 0, facadeBytes = 0, zintBytes = 0, oursOfZintBytes = 0;
  // The facade's request: the text as UTF-8 (PDF417: its bytes, as zint is given them).
  std::string utf8;
  halvorin::Options facadeOptions;

  explicit Prepared(Case k) : c(std::move(k)) {
    if (c.kind == Kind::PDF417) {
      std::int16_t code = 0;
      const std::u16string glyphs = pdf417::EncodePDF417(c.text, level, columns, code);
      rows = static_cast<int>(std::count(glyphs.begin(), glyphs.end(), u'\n'));
    }
    bytes = runtime::toAnsi(c.text);
    utf8 = runtime::toUtf8(c.text);
    auto ourBox = std::make_shared<picturebox::PictureBox>();
    if (c.kind == Kind::PDF417) picturebox::prepareForPixelDrawing(*ourBox);
    box = ourBox;
    const auto picture = drawOurs(c, box);
    ourSize = sizeOf(picture->width(), picture->height());
    ourBytes = picturebox::encodePng(*picture, 96, 96).size();
    zintBuffer();
    zintSize = sizeOf(zint->bitmap_width, zint->bitmap_height);
    oursOfZintBytes = picturebox::encodePng(zintPicture(), 96, 96).size();
    facadeOptions = facadeOptionsFor();
    const Image image = drawFacade();
    facadeSize = sizeOf(image.width(), image.height());
    facadeBytes = image.png().size();
  }

  // zint's bitmap (RGB, three bytes a pixel) as a picture.
  picturebox::Picture zintPicture() const {
    const std::size_t count = static_cast<std::size_t>(zint->bitmap_width) *
                              static_cast<std::size_t>(zint->bitmap_height);
    std::vector<std::uint32_t> pixels(count);
    const unsigned char* rgb = zint->bitmap;
    for (std::size_t i = 0; i < count; ++i) {
      pixels[i] =
          std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    }
    return picturebox::Picture(zint->bitmap_width, zint->bitmap_height, std::move(pixels));
  }

  static std::string sizeOf(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
  }

  // The picture zint draws, asked of the facade.
  halvorin::Options facadeOptionsFor() const {
    halvorin::Options o;
    o.quietZone = QuietZone::none();
    o.scale = 1;
    if (c.kind != Kind::PDF417) {
      o.barHeight = 72 / o.dpi;
      return o;
    }
    if (!c.ourGeometry) {
      // zint's columns and rows (its symbol is 17 modules a column, and 69 more), 1-pixel
      // modules, 3-module rows, and the level zint's own rule gives for our data codewords.
      o.columns = (zint->width - 69) / 17;
      o.rows = zint->rows;
      o.rowHeight = 3;
      o.dpi = 48;
      // (The data codewords depend on the text alone: counted at the default geometry, which
      // always fits, unlike zint's rows at our level.)
      const int data = facadeDraw(halvorin::Options{}).pdf417()->dataCodewords;
      o.level = data <= 40 ? 2 : data <= 160 ? 3 : data <= 320 ? 4 : data <= 863 ? 5 : 6;
    }
    return o;
  }

  Image drawFacade() const { return facadeDraw(facadeOptions); }

  Image facadeDraw(const halvorin::Options& options) const {
    if (c.kind != Kind::PDF417) return halvorin::draw(symbologyOf(c.kind), utf8, options);
    return halvorin::drawPdf417({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                options);
  }

  static Symbology symbologyOf(Kind kind) {
    switch (kind) {
      case Kind::Code128:
        return Symbology::Code128;
      case Kind::Code39:
        return Symbology::Code39;
      case Kind::EAN13:
        return Symbology::EAN13;
      case Kind::EAN8:
        return Symbology::EAN8;
      case Kind::PDF417:
        break;
    }
    return Symbology::PDF417;
  }

  void setUp(zint_symbol* s) const { setUpZint(s, c, level, columns, rows); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes.data()); }
  int length() const { return static_cast<int>(bytes.size()); }
  // On the kept symbol.
  void zintEncode() {
    setUp(zint.get());
    checked(ZBarcode_Encode(zint.get(), data(), length()), zint.get());
  }
  void zintBuffer() {
    setUp(zint.get());
    checked(ZBarcode_Encode_and_Buffer(zint.get(), data(), length(), 0), zint.get());
  }
  void zintPng(const std::string& path) {
    setUp(zint.get());
    std::snprintf(zint->outfile, sizeof zint->outfile, "%s", path.c_str());
    checked(ZBarcode_Encode_and_Print(zint.get(), data(), length(), 0), zint.get());
  }
  // On a new symbol, made and deleted by the call.
  void zintNewEncode() const {
    zint_symbol* s = ZBarcode_Create();
    setUp(s);
    checked(ZBarcode_Encode(s, data(), length()), s);
    ZBarcode_Delete(s);
  }
  void zintNewBuffer() const {
    zint_symbol* s = ZBarcode_Create();
    setUp(s);
    checked(ZBarcode_Encode_and_Buffer(s, data(), length(), 0), s);
    benchmark::DoNotOptimize(s->bitmap);
    ZBarcode_Delete(s);
  }
  void zintNewPng(const std::string& path) const {
    zint_symbol* s = ZBarcode_Create();
    setUp(s);
    std::snprintf(s->outfile, sizeof s->outfile, "%s", path.c_str());
    checked(ZBarcode_Encode_and_Print(s, data(), length(), 0), s);
    ZBarcode_Delete(s);
  }
};

fs::path folder = "/dev/shm";
std::vector<std::unique_ptr<Prepared>> prepared;

// The size of zint's PNG file of the case.
std::size_t zintPngBytes(Prepared& p) {
  const std::string path = (folder / ("halvorin-versus-size-" + p.c.id + ".png")).string();
  p.zintPng(path);
  const auto bytes = static_cast<std::size_t>(fs::file_size(path));
  std::remove(path.c_str());
  return bytes;
}

// The kept pairing: the component on a kept picture box against a kept zint symbol. The call
// pairing: halvorin::draw against a new zint symbol per call.
enum class Pairing { Kept, Call };
constexpr Pairing kPairings[] = {Pairing::Kept, Pairing::Call};

const char* pairingName(Pairing pairing) { return pairing == Pairing::Kept ? "kept" : "call"; }

void run(benchmark::State& state, Prepared& p, Stage stage, Pairing pairing, bool ours) {
  const bool kept = pairing == Pairing::Kept;
  switch (stage) {
    case Stage::Encode:
      for (auto _ : state) {
        if (ours) {
          encodeOurs(p.c, kept);
        } else if (kept) {
          p.zintEncode();
        } else {
          p.zintNewEncode();
        }
      }
      break;
    case Stage::Draw:
      for (auto _ : state) {
        if (ours && kept) {
          benchmark::DoNotOptimize(drawOurs(p.c, p.box));
        } else if (ours) {
          const Image image = p.drawFacade();
          benchmark::DoNotOptimize(&image);
        } else if (kept) {
          p.zintBuffer();
        } else {
          p.zintNewBuffer();
        }
      }
      break;
    case Stage::PngNew:
    case Stage::PngReplace: {
      const std::string stem =
          (folder / ("halvorin-versus-" + std::string(ours ? "ours-" : "zint-") +
                     pairingName(pairing) + "-" + p.c.id + "-"))
              .string();
      const bool again = stage == Stage::PngReplace;
      std::vector<std::string> paths;
      for (benchmark::IterationCount i = 0; i < (again ? 1 : kFilesPerRun); ++i) {
        paths.push_back(stem + std::to_string(i) + ".png");
      }
      std::size_t next = 0;
      for (auto _ : state) {
        const std::string& path = paths[again ? 0 : next++];
        if (ours && kept) {
          picturebox::savePng(*drawOurs(p.c, p.box), path, 96, 96);
        } else if (ours) {
          p.drawFacade().save(path);
        } else if (kept) {
          p.zintPng(path);
        } else {
          p.zintNewPng(path);
        }
      }
      for (const std::string& path : paths) std::remove(path.c_str());
      break;
    }
  }
}

// ---- The table --------------------------------------------------------------------------------

// Collects the medians and spreads of every run and prints them side by side at the end.
class SideBySide : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    std::printf(
        "Halvorin and zint %d.%d.%d side by side: %u cores (%d at %.0f MHz as Google Benchmark "
        "sees them), files in %s\n",
        ZBarcode_Version() / 10000, ZBarcode_Version() / 100 % 100, ZBarcode_Version() % 100,
        std::thread::hardware_concurrency(), context.cpu_info.num_cpus,
        context.cpu_info.cycles_per_second / 1e6, folder.c_str());
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    // Every repetition's own figure; the aggregates are worked out here, from those.
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() *
                                                   timeUnitFactor(run.time_unit));
    }
  }

  void Finalize() override {
    std::printf("%-38s %-9s %-4s %11s %6s %11s %6s %7s  %-9s %-9s %9s %10s %9s\n", "case", "stage",
                "pair", "ours", "+-", "zint", "+-", "zint/us", "our size", "zint size", "our bytes",
                "zint bytes", "ours of z");
    for (const auto& p : prepared) {
      for (Pairing pairing : kPairings) {
        for (Stage stage : kStages) {
          const std::string key = p->c.id + "/" + stageName(stage) + "/" + pairingName(pairing);
          const auto ours = times_.find(key + "/ours");
          const auto zint = times_.find(key + "/zint");
          if (ours == times_.end() || zint == times_.end()) continue;
          const Figures o = figuresOf(ours->second);
          const Figures z = figuresOf(zint->second);
          const std::string& size = pairing == Pairing::Kept ? p->ourSize : p->facadeSize;
          std::printf(
              "%-38s %-9s %-4s %11s %5.0f%% %11s %5.0f%% %7.2f  %-9s %-9s %9zu %10zu %9zu\n",
              p->c.name.c_str(), stageName(stage), pairingName(pairing),
              formatTime(o.median).c_str(), o.spread * 100, formatTime(z.median).c_str(),
              z.spread * 100, z.median / o.median, size.c_str(), p->zintSize.c_str(),
              pairing == Pairing::Kept ? p->ourBytes : p->facadeBytes, p->zintBytes,
              p->oursOfZintBytes);
        }
      }
    }
  }

 private:
  struct Figures {
    double median = 0;  // seconds
    double spread = 0;  // the standard deviation over the mean, of the repetitions
  };

  static Figures figuresOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    Figures f;
    f.median = times.size() % 2 == 1 ? times[times.size() / 2]
                                     : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    double mean = 0;
    for (double t : times) mean += t;
    mean /= static_cast<double>(times.size());
    double variance = 0;
    for (double t : times) variance += (t - mean) * (t - mean);
    variance /= static_cast<double>(times.size());
    f.spread = mean > 0 ? std::sqrt(variance) / mean : 0;
    return f;
  }

  static double timeUnitFactor(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1e-9;
      case benchmark::kMicrosecond:
        return 1e-6;
      case benchmark::kMillisecond:
        return 1e-3;
      case benchmark::kSecond:
        return 1;
    }
    return 1e-9;
  }

  static std::string formatTime(double seconds) {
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

  std::map<std::string, std::vector<double>> times_;  // seconds, by benchmark
};

std::u16string repeated(std::size_t length) {
  std::u16string text;
  while (text.size() < length) text += u"Halvorin 1234567890 ab";
  text.resize(length);
  return text;
}

bool given(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Large blocks stay with the process for both libraries: neither pays for handing a picture's
  // memory back to the system after every symbol and faulting it in again.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  if (!fs::is_directory(folder)) folder = fs::temp_directory_path();
  // Defaults that make the figures steady on a shared machine, unless given.
  std::string repetitions = "--benchmark_repetitions=9";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string minTime = "--benchmark_min_time=0.05";
  if (!given(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!given(argc, argv, "--benchmark_enable_random_interleaving")) {
    args.push_back(interleaving.data());
  }
  if (!given(argc, argv, "--benchmark_min_time")) args.push_back(minTime.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  const std::vector<Case> cases = {
      {"code128_12", "Code 128 \"AB12345678cd\"", Kind::Code128, u"AB12345678cd"},
      {"code128_60", "Code 128, 60 characters", Kind::Code128, repeated(60)},
      {"code39", "Code 39 \"CODE39TEST\"", Kind::Code39, u"CODE39TEST"},
      {"ean13", "EAN-13 \"400638133393\"", Kind::EAN13, u"400638133393"},
      {"ean8", "EAN-8 \"9638507\"", Kind::EAN8, u"9638507"},
      {"pdf417_100", "PDF417, 100 characters", Kind::PDF417, bench::mixedText()},
      {"pdf417_100_ours", "PDF417, 100 characters, our geometry", Kind::PDF417, bench::mixedText(),
       true},
      {"pdf417_1000", "PDF417, 1,000 bytes", Kind::PDF417, bench::thousandBytes()},
      {"pdf417_1000_ours", "PDF417, 1,000 bytes, our geometry", Kind::PDF417,
       bench::thousandBytes(), true},
  };
  for (const Case& c : cases) {
    prepared.push_back(std::make_unique<Prepared>(c));
    Prepared* p = prepared.back().get();
    p->zintBytes = zintPngBytes(*p);
    for (Stage stage : kStages) {
      for (Pairing pairing : kPairings) {
        for (const bool ours : {true, false}) {
          const std::string name = c.id + "/" + stageName(stage) + "/" + pairingName(pairing) +
                                   "/" + (ours ? std::string("ours") : "zint");
          auto* b = benchmark::RegisterBenchmark(
              name.c_str(),
              [p, stage, pairing, ours](benchmark::State& s) { run(s, *p, stage, pairing, ours); });
          b->Unit(benchmark::kMicrosecond);
          if (stage == Stage::PngNew || stage == Stage::PngReplace) b->Iterations(kFilesPerRun);
        }
      }
    }
  }
  SideBySide table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
