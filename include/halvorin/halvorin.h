// Halvorin for programs that just want a symbol: one call draws it on the built-in picture box
// and gives back an image to save as PNG, SVG, PDF or EPS.
//
//   #include "halvorin/halvorin.h"
//
//   halvorin::Image img = halvorin::draw(halvorin::Symbology::Code128, "AB12cd",
//                                        {.caption = true, .scale = 3});
//   img.save("label.png");
//
// It is a thin layer over the component's quenBarcode and the picture box: the symbol is
// exactly what the library draws on a picture box, with the symbology's quiet zone added around
// it. Hosts that bring their own surface use halvorin/component/quen_barcode.h instead.
//
// For a printer, give the module instead: Options::xDimension (millimetres) and printerDpi make
// it a whole number of the printer's dots, and the resolution and scale follow from it.
//
// Units: the picture box has `dpi` pixels per inch; a linear symbol's module is one of them, the
// bar height in inches and the caption's points become pixels at that resolution. Each of those
// pixels is drawn as `scale` x `scale` device pixels (text is rendered at scale times its size,
// so it stays sharp): the image is dpi x scale device pixels per inch, which its PNG, SVG, PDF
// and EPS state, so that it prints at the sizes asked for.
//
// Threads: draw may be called on several threads at once. Each draw has a screen of its own at
// its resolution, installed for its thread while it runs (runtime::ThreadScreen), so draws at
// different resolutions run at once, never wait for one another, and give exactly what they
// give alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/export.h"
#include "halvorin/option_limits.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin {

namespace picturebox {
class Picture;
}

// The first five are the component's; the rest are drawn from their encoders on the same picture
// box, with the same sizing, quiet zones, formats and read-back.
enum class Symbology {
  Code128,
  Code39,
  EAN13,
  EAN8,
  PDF417,
  UPCA,
  UPCE,
  ISBN,
  GS1_128,
  SSCC18,
  ITF14
};

// The symbology's name as people write it: "Code 128", "Code 39", "EAN-13", "EAN-8", "PDF417",
// "UPC-A", "UPC-E", "ISBN", "GS1-128", "SSCC-18", "ITF-14".
std::string_view nameOf(Symbology symbology) noexcept;

// PDF417: how a text becomes the symbol's bytes.
enum class TextEncoding {
  // The symbol the library draws wherever a reader shows the text the same without an ECI
  // (ASCII, and Latin-1 outside 0x80 to 0x9F); the code page 1252 bytes under their ECI where the
  // text needs 0x80 to 0x9F (the euro sign, curly quotes, dashes); UTF-8 under ECI 000026 for
  // everything else. Every text reads back as it is written.
  Auto,
  Utf8,      // the text's UTF-8 bytes under ECI 000026
  CodePage,  // the library's own symbol: code page 1252, "?" for any other character, no ECI
};

// The white around a symbol, measured from its bars; the white the drawing has beyond it is cut
// away, and a caption is always kept whole.
class QuietZone {
 public:
  // The symbology's standard: 10 modules left and right for Code 128 and Code 39, 11 left and
  // 7 right for EAN-13 (its leading digit stands inside), 7 and 7 for EAN-8, 2 on every side
  // for PDF417 (and for the linear codes 2 above and below, so that nothing touches an edge).
  constexpr QuietZone() = default;
  // No margin: the bounds of the ink exactly (the bars and the whole caption).
  static constexpr QuietZone none() { return QuietZone(Kind::None, 0); }
  // `count` modules on every side that has a quiet zone in the standard.
  static constexpr QuietZone modules(int count) { return QuietZone(Kind::Modules, count); }

  enum class Kind { Standard, None, Modules };
  constexpr Kind kind() const noexcept { return kind_; }
  constexpr int count() const noexcept { return count_; }

 private:
  constexpr QuietZone(Kind kind, int count) : kind_(kind), count_(count) {}
  Kind kind_ = Kind::Standard;
  int count_ = 0;
};

struct Options {
  bool caption = false;  // the linear codes: print the text under the bars
  // Device pixels per picture-box pixel, 1 to 32; 0 takes the default: 2 for the linear codes,
  // 1 for PDF417 (whose module is already 2 pixels at 96 dpi).
  int scale = 0;
  // Inches, the linear codes: the data bars' height, to the device pixel. Default 1 in for
  // Code 128 and Code 39; for EAN the standard's 22.85 mm times the magnification (69.24
  // modules), the guard bars 5 modules longer.
  std::optional<double> barHeight = std::nullopt;
  double dpi = 96.0;  // picture-box pixels per inch, 1 to 14400
  // Print-true sizing: the module's width in millimetres (0.33 is an EAN at 100 %). Given, the
  // module becomes the nearest whole number of the printer's dots (at least one; an X below one
  // dot is refused), `dpi` and `scale` follow from it and are not read, and the image states
  // `printerDpi`.
  std::optional<double> xDimension = std::nullopt;
  double printerDpi = 300.0;  // the printer's dots per inch, with xDimension: 1 to 14400
  // The caption's font family, UTF-8, copied by draw (null for the symbology's: OCR-B for EAN
  // where it is installed, a sans for the others), and its size in points (default: in
  // proportion to the module, 8 points at 96 dpi).
  const char* captionFont = nullptr;
  std::optional<double> captionPoints = std::nullopt;
  QuietZone quietZone = {};
  bool checkCharacter = false;  // Code 39: append the modulo-43 check character
  // Decode the image with zxing-cpp and throw unless it reads back exactly the text (EAN with
  // its check digit, Code 39 with its check character; PDF417 as a reader shows it, its ECI
  // applied: the text as written, "?" where the code page drew one, drawPdf417's bytes as their
  // ECI reads them).
  bool verify = false;
  // PDF417: a character code page 1252 cannot hold is an error, instead of a warning and "?".
  bool strict = false;
  // EAN-13, UPC-A, UPC-E and ISBN: the digits of an EAN-2 or EAN-5 add-on (UTF-8, copied by
  // draw; null for none), drawn after the symbol with its digits above it.
  const char* addOn = nullptr;
  // ITF-14: the bearer bars as a frame around the symbol and its quiet zones; false, a bar above
  // and a bar below only.
  bool bearerFrame = true;

  // PDF417. Anything left empty is chosen as the library chooses it; a combination no symbol
  // can meet (more data than the columns or rows asked hold, more than 928 codewords) is
  // refused with the limit in the message.
  TextEncoding encoding = TextEncoding::Auto;
  std::optional<int> level = std::nullopt;    // error correction, 0 to 8
  std::optional<int> columns = std::nullopt;  // data columns, 1 to 30
  std::optional<int> rows = std::nullopt;     // exactly these rows, 3 to 90
  // Modules per row, 1 to 100; none: the barcode font's own line (4 modules).
  std::optional<int> rowHeight = std::nullopt;
  // drawPdf417 only: the ECI (0 to 811799) that says how to read the bytes; none: no ECI, so a
  // reader takes them as ISO/IEC 8859-1.
  std::optional<std::int32_t> eci = std::nullopt;
};

// What a PDF417 symbol was drawn with.
struct Pdf417Layout {
  int level = 0;
  int columns = 0;  // data columns
  int rows = 0;
  int codewords = 0;      // rows times columns
  int dataCodewords = 0;  // the ECI and the data, before padding and error correction
  std::optional<std::int32_t> eci;
  bool levelLowered = false;  // less error correction than asked, so that the data fits
};

// Something worth telling about a symbol that was drawn all the same.
struct Warning {
  enum class Kind {
    // An empty text, or a drawing no scanner reads: bars of no height, bars shorter than two
    // device pixels or than a twentieth of the symbol's width, PDF417 modules of less than a
    // device pixel (judged from what was drawn).
    NotScannable,
    Substituted,       // PDF417 drew "?" for characters outside the code page
    BarHeightRounded,  // the bars could not be made the height asked (a short EAN-13 caption)
    LevelLowered,      // PDF417: less error correction than asked, so that the data fits
    // The module came out outside what the symbology's standard or application guidelines
    // permit or recommend (EAN: 80 % to 200 % of 0.330 mm).
    XDimensionOutOfRange,
  };
  Kind kind;
  std::string message;
};

// An error of the library (its number, source and description, exactly as the component raises
// them) or of this layer (a bad option, a symbol that does not read back), with a line of
// advice for people and, for a character the symbology cannot hold, where it is.
class Error : public std::runtime_error {
 public:
  Error(std::int32_t number, std::string source, std::string description, std::string detail = {},
        std::optional<std::size_t> position = {}, std::optional<char32_t> character = {});

  std::int32_t number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }  // UTF-8
  // What the description does not say: which character, which limit, what to change. May be
  // empty.
  const std::string& detail() const noexcept { return detail_; }
  // The offending character and its position in the text (1 for the first character; counted
  // in Unicode characters, or bytes for drawPdf417).
  std::optional<std::size_t> position() const noexcept { return position_; }
  std::optional<char32_t> character() const noexcept { return character_; }

 private:
  std::int32_t number_;
  std::string source_;
  std::string description_;
  std::string detail_;
  std::optional<std::size_t> position_;
  std::optional<char32_t> character_;
};

class Image {
 public:
  // Device pixels.
  int width() const noexcept;
  int height() const noexcept;
  // 0xRRGGBB; a position outside the image throws std::out_of_range.
  std::uint32_t pixel(int x, int y) const;
  // All pixels, row-major from the top left corner: made on first use (an image that only goes
  // to a file never needs them) and kept. No memory for them throws Error 7 "Out of memory".
  std::span<const std::uint32_t> pixels() const;
  // Device pixels per inch, as the PNG and SVG state it: the picture box's dpi times the scale.
  double dpi() const noexcept;
  int scale() const noexcept;
  // The module's width in device pixels (the printer's dots, with Options::xDimension).
  int moduleDots() const noexcept;

  // The PNG file's bytes (1-bit greyscale for a black and white symbol).
  std::vector<std::uint8_t> png() const;
  // The SVG document: bars as rectangles, text as outlines. The drawing is kept as pixels only
  // (recording its vectors too would slow every draw down), so the first SVG asked of an image
  // draws the same request again with its vectors: the same symbol, for the cost of one more
  // draw; later ones reuse that drawing.
  std::string svg() const;
  // The PDF file's bytes: one page the image's physical size (its pixels at dpi()), bars as
  // filled rectangles, text as filled outlines, so that it holds no font and needs none to
  // print; it rasterises at dpi() to the PNG's bars. Drawn from the vectors as svg() is. The
  // same request gives the same bytes (no creation date).
  std::vector<std::uint8_t> pdf() const;
  // The same drawing as Encapsulated PostScript; its bounding box is in whole points, rounded
  // outwards from the image's size.
  std::vector<std::uint8_t> eps() const;
  // Writes the file named by `path`, PNG, SVG, PDF or EPS by its extension (.png, .svg, .pdf,
  // .eps, in any case), to a temporary beside it that is renamed into place: a failure leaves
  // no partial file and the old one as it was. Another extension throws Error 5 "Invalid
  // procedure call"; the file errors are those of the picture box's writer (70 permission
  // denied, 76 path not found, ...).
  void save(const std::string& path) const;

  const std::vector<Warning>& warnings() const noexcept;
  // PDF417: the level, columns, rows and codewords the symbol was drawn with; empty for the
  // linear codes.
  const std::optional<Pdf417Layout>& pdf417() const noexcept;
  // The picture behind the image, for hosts that want the picture box's own types (its pixels;
  // it holds no vectors).
  const picturebox::Picture& picture() const noexcept;

  struct Parts;
  explicit Image(std::shared_ptr<const Parts> parts);

 private:
  std::shared_ptr<const Parts> parts_;
};

// Draws `text` (UTF-8; malformed sequences become U+FFFD) in the symbology. Throws Error.
Image draw(Symbology symbology, std::string_view text, const Options& options = {});

// Draws PDF417 from bytes: the symbol holds exactly these bytes, under options.eci if one is
// given (without, each byte is a code of the code page, code page 1252, as the library takes it;
// options.encoding does not apply). Throws Error.
Image drawPdf417(std::span<const std::uint8_t> bytes, const Options& options = {});

}  // namespace halvorin
HALVORIN_PUBLIC_END
