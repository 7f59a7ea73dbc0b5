// The documents module: a page of plain data (format/document_module.h) drawn onto cairo's PDF
// or PostScript surface that writes through the library's function. Nothing is thrown out of
// it: every failure is a status.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "format/document_module.h"

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Where cairo's stream goes: the library's function, whose refusal is kept apart from cairo's
// own failures.
struct Sink {
  HalvorinWriteBytes write;
  void* closure;
  bool failed = false;

  static cairo_status_t take(void* self, const unsigned char* data, unsigned int length) noexcept {
    auto& sink = *static_cast<Sink*>(self);
    if (sink.write(sink.closure, data, length) == 0) return CAIRO_STATUS_SUCCESS;
    sink.failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
};

int statusOf(cairo_status_t status, const Sink& sink) noexcept {
  if (sink.failed) return HALVORIN_DOCUMENT_WRITE_FAILED;
  if (status == CAIRO_STATUS_SUCCESS) return HALVORIN_DOCUMENT_OK;
  if (status == CAIRO_STATUS_NO_MEMORY) return HALVORIN_DOCUMENT_NO_MEMORY;
  // Anything else is a drawing cairo refuses (a size or number beyond its range).
  return HALVORIN_DOCUMENT_REFUSED;
}

void setColour(cairo_t* cr, std::uint32_t rgb) noexcept {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void tracePath(cairo_t* cr, const HalvorinPageElement& e) noexcept {
  for (std::size_t i = 0; i < e.stepCount; ++i) {
    const HalvorinPathStep& s = e.steps[i];
    switch (s.kind) {
      case HALVORIN_PATH_MOVE:
        cairo_move_to(cr, s.x[0], s.y[0]);
        break;
      case HALVORIN_PATH_LINE:
        cairo_line_to(cr, s.x[0], s.y[0]);
        break;
      case HALVORIN_PATH_CURVE:
        cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
        break;
      case HALVORIN_PATH_CLOSE:
        cairo_close_path(cr);
        break;
      default:
        break;
    }
  }
}

// A pasted picture's pixels as cairo's RGB24 (native 32-bit words, the high byte unused: the
// picture box's 0xRRGGBB as it is), painted over its rectangle without smoothing.
int paintImage(cairo_t* cr, const HalvorinPageElement& e, const Sink& sink) noexcept {
  if (e.pixelsWide <= 0 || e.pixelsHigh <= 0 || e.width <= 0 || e.height <= 0) {
    return HALVORIN_DOCUMENT_OK;
  }
  Surface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, e.pixelsWide, e.pixelsHigh));
  if (const int status = statusOf(cairo_surface_status(pixels.get()), sink)) return status;
  cairo_surface_flush(pixels.get());
  unsigned char* data = cairo_image_surface_get_data(pixels.get());
  const int stride = cairo_image_surface_get_stride(pixels.get());
  for (int y = 0; y < e.pixelsHigh; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint32_t* from = e.pixels + static_cast<std::ptrdiff_t>(y) * e.pixelsWide;
    for (int x = 0; x < e.pixelsWide; ++x) row[x] = from[x] & 0xFFFFFFu;
  }
  cairo_surface_mark_dirty(pixels.get());
  cairo_save(cr);
  cairo_translate(cr, e.x, e.y);
  cairo_scale(cr, e.width / e.pixelsWide, e.height / e.pixelsHigh);
  cairo_set_source_surface(cr, pixels.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, e.pixelsWide, e.pixelsHigh);
  cairo_fill(cr);
  cairo_restore(cr);
  return HALVORIN_DOCUMENT_OK;
}

cairo_surface_t* makeSurface(int kind, const HalvorinPage& page, Sink& sink) noexcept {
  if (kind == HALVORIN_DOCUMENT_EPS) {
    cairo_surface_t* surface =
        cairo_ps_surface_create_for_stream(&Sink::take, &sink, page.pageWidth, page.pageHeight);
    cairo_ps_surface_set_eps(surface, 1);
    return surface;
  }
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(&Sink::take, &sink, page.pageWidth, page.pageHeight);
  // An empty date is none at all: no /CreationDate, the same bytes for the same picture.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Halvorin");
  return surface;
}

int drawPage(cairo_t* cr, const HalvorinPage& page, const Sink& sink) noexcept {
  cairo_scale(cr, page.points, page.points);
  cairo_translate(cr, -page.left, -page.top);
  // Glyph outlines fill by the non-zero rule, as fonts are drawn (cairo's default, said here).
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColour(cr, page.background);
  cairo_rectangle(cr, page.left, page.top, page.width, page.height);
  cairo_fill(cr);
  for (std::size_t i = 0; i < page.elementCount; ++i) {
    const HalvorinPageElement& e = page.elements[i];
    switch (e.kind) {
      case HALVORIN_PAGE_RECTANGLE:
        setColour(cr, e.rgb);
        cairo_rectangle(cr, e.x, e.y, e.width, e.height);
        cairo_fill(cr);
        break;
      case HALVORIN_PAGE_PATH:
        setColour(cr, e.rgb);
        tracePath(cr, e);
        cairo_fill(cr);
        break;
      case HALVORIN_PAGE_IMAGE:
        if (const int status = paintImage(cr, e, sink)) return status;
        break;
      default:
        break;
    }
  }
  return statusOf(cairo_status(cr), sink);
}

int writePage(int kind, const HalvorinPage* page, HalvorinWriteBytes write,
              void* closure) noexcept {
  Sink sink{write, closure};
  Surface surface(makeSurface(kind, *page, sink));
  if (const int status = statusOf(cairo_surface_status(surface.get()), sink)) return status;
  {
    Context cr(cairo_create(surface.get()));
    if (const int status = statusOf(cairo_status(cr.get()), sink)) return status;
    if (const int status = drawPage(cr.get(), *page, sink)) return status;
  }
  cairo_surface_finish(surface.get());
  return statusOf(cairo_surface_status(surface.get()), sink);
}

constexpr HalvorinDocumentsModule kModule{&writePage};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HalvorinDocumentsModule*
halvorin_documents_module(std::uint32_t abi) {
  return abi == HALVORIN_DOCUMENTS_ABI ? &kModule : nullptr;
}
