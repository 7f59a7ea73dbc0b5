#include "format/pdf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "format/document_module.h"
#include "halvorin/image/vector_drawing.h"
#include "halvorin/runtime/error.h"
#include "runtime/library_module.h"

namespace halvorin::format {
namespace {

using picturebox::Picture;
using picturebox::VectorElement;

// The documents module, loaded the first time a document is written.
const HalvorinDocumentsModule& documentsModule() {
  static const runtime::LoadedModule loaded = runtime::loadLibraryModule<HalvorinDocumentsModule>(
      HALVORIN_DOCUMENTS_FILE, HALVORIN_DOCUMENTS_ENTRY, HALVORIN_DOCUMENTS_ABI,
      "PDF and EPS output");
  return runtime::tableOf<HalvorinDocumentsModule>(loaded);
}

// A side of the page in points, as the file states it. A rasteriser at the picture's density
// takes the page's pixels as the side times the density, rounded up, so a side a hair too long
// gives a row or column of white more. cairo writes six decimals, rounded to the nearest; and a
// side written exactly can still come out a hair long from the reader's own arithmetic (82.44
// points at 2400 dpi is 2748.0000000000005 pixels). So the side is cut down to six decimals and
// one millionth of a point less: the page is never longer than the picture, and shorter by far
// less than one of its pixels at any density the picture box allows.
double pageSide(double points) { return (std::floor(points * 1e6) - 1) / 1e6; }

// A glyph's outline (font units, y up) as the module's path: each point placed on the page,
// scaled from font units and turned to the page's y down; a quadratic segment becomes the cubic
// that is the same curve.
void addOutline(const VectorElement& e, std::vector<HalvorinPathStep>& steps) {
  using Kind = picturebox::OutlineCommand::Kind;
  double x = 0, y = 0;  // the pen
  const auto place = [&](const picturebox::OutlinePoint& p) {
    x = e.x + p.x * e.width;
    y = e.y - p.y * e.height;
  };
  for (const picturebox::OutlineCommand& c : e.shape->outline) {
    HalvorinPathStep step{};
    switch (c.kind) {
      case Kind::MoveTo:
      case Kind::LineTo:
        place(c.points[0]);
        step = {c.kind == Kind::MoveTo ? HALVORIN_PATH_MOVE : HALVORIN_PATH_LINE, {x}, {y}};
        break;
      case Kind::QuadraticTo: {
        const double x0 = x, y0 = y;
        place(c.points[0]);
        const double cx = x, cy = y;
        place(c.points[1]);
        step = {HALVORIN_PATH_CURVE,
                {x0 + 2.0 / 3.0 * (cx - x0), x + 2.0 / 3.0 * (cx - x), x},
                {y0 + 2.0 / 3.0 * (cy - y0), y + 2.0 / 3.0 * (cy - y), y}};
        break;
      }
      case Kind::CubicTo: {
        step.kind = HALVORIN_PATH_CURVE;
        for (int i = 0; i < 3; ++i) {
          place(c.points[static_cast<std::size_t>(i)]);
          step.x[i] = x;
          step.y[i] = y;
        }
        break;
      }
      case Kind::Close:
        step.kind = HALVORIN_PATH_CLOSE;
        break;
    }
    steps.push_back(step);
  }
}

// The picture's vector record as the module's plain page, and what its elements point into.
struct PlainPage {
  HalvorinPage page{};
  std::vector<HalvorinPageElement> elements;
  std::vector<std::vector<HalvorinPathStep>> paths;
  std::vector<std::vector<std::uint32_t>> images;
};

void plainPage(const Picture& picture, double dpi, PlainPage& plain) {
  const std::shared_ptr<const picturebox::VectorDrawing>& drawing = picture.vectors();
  if (!drawing || !std::isfinite(dpi) || dpi <= 0 || picture.width() <= 0 ||
      picture.height() <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  // The picture's area in surface pixels, and the points of one of them.
  const picturebox::PictureGeometry& g = picture.geometry();
  HalvorinPage& page = plain.page;
  page.left = -static_cast<double>(g.originX) / g.scale;
  page.top = -static_cast<double>(g.originY) / g.scale;
  page.width = static_cast<double>(picture.width()) / g.scale;
  page.height = static_cast<double>(picture.height()) / g.scale;
  page.points = 72.0 / dpi;
  // cairo keeps coordinates in 24.8 fixed point: a page beyond its range (some 2.9 km) would be
  // drawn wrong, not refused.
  constexpr double kLargestSide = 8388607.0 / 2;  // points, with room for what lies beyond
  if (page.width * page.points > kLargestSide || page.height * page.points > kLargestSide) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  page.pageWidth = pageSide(page.width * page.points);
  page.pageHeight = pageSide(page.height * page.points);
  page.background = drawing->background;
  plain.elements.reserve(drawing->elements.size());
  for (const VectorElement& e : drawing->elements) {
    HalvorinPageElement& out = plain.elements.emplace_back();
    out.x = e.x;
    out.y = e.y;
    out.width = e.width;
    out.height = e.height;
    out.rgb = e.pixel;
    switch (e.kind) {
      case VectorElement::Kind::Rectangle:
        out.kind = HALVORIN_PAGE_RECTANGLE;
        break;
      case VectorElement::Kind::Glyph:
        out.kind = HALVORIN_PAGE_PATH;
        addOutline(e, plain.paths.emplace_back());
        out.steps = plain.paths.back().data();
        out.stepCount = plain.paths.back().size();
        break;
      case VectorElement::Kind::Image: {
        out.kind = HALVORIN_PAGE_IMAGE;
        const Picture& image = *e.picture;
        std::vector<std::uint32_t>& pixels = plain.images.emplace_back();
        if (image.width() > 0 && image.height() > 0) {
          pixels.reserve(static_cast<std::size_t>(image.width()) *
                         static_cast<std::size_t>(image.height()));
          for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
          }
          out.pixels = pixels.data();
          out.pixelsWide = image.width();
          out.pixelsHigh = image.height();
        }
        break;
      }
    }
  }
  page.elements = plain.elements.data();
  page.elementCount = plain.elements.size();
}

// Where the module's bytes go. Nothing may be thrown through its C code: running out of memory
// is kept and reported as a refusal, and thrown again once the module has returned.
struct Sink {
  std::vector<std::uint8_t> bytes;
  bool outOfMemory = false;

  static int write(void* closure, const unsigned char* data, std::size_t length) noexcept {
    auto& sink = *static_cast<Sink*>(closure);
    try {
      sink.bytes.insert(sink.bytes.end(), data, data + length);
      return 0;
    } catch (const std::bad_alloc&) {
      sink.outOfMemory = true;
      return 1;
    }
  }
};

std::vector<std::uint8_t> writeDocument(HalvorinDocumentKind kind, const Picture& picture,
                                        double dpi) {
  PlainPage plain;
  plainPage(picture, dpi, plain);
  const HalvorinDocumentsModule& module = documentsModule();
  Sink sink;
  const int status = module.writePage(kind, &plain.page, &Sink::write, &sink);
  if (sink.outOfMemory || status == HALVORIN_DOCUMENT_NO_MEMORY) throw std::bad_alloc();
  if (status != HALVORIN_DOCUMENT_OK) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  return std::move(sink.bytes);
}

// cairo's PostScript header states the time it was written; the line goes, so that the same
// picture gives the same bytes (DSC makes it optional).
void dropCreationDate(std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kLine = "\n%%CreationDate:";
  constexpr std::string_view kHeaderEnd = "\n%%EndComments";
  const auto headerEnd =
      std::search(bytes.begin(), bytes.end(), kHeaderEnd.begin(), kHeaderEnd.end());
  const auto line = std::search(bytes.begin(), headerEnd, kLine.begin(), kLine.end());
  if (line == headerEnd) return;
  const auto next = std::find(line + 1, headerEnd, '\n');
  bytes.erase(line, next);
}

}  // namespace

std::vector<std::uint8_t> encodePdf(const Picture& picture, double dpi) {
  return writeDocument(HALVORIN_DOCUMENT_PDF, picture, dpi);
}

std::vector<std::uint8_t> encodeEps(const Picture& picture, double dpi) {
  std::vector<std::uint8_t> bytes = writeDocument(HALVORIN_DOCUMENT_EPS, picture, dpi);
  dropCreationDate(bytes);
  return bytes;
}

}  // namespace halvorin::format
