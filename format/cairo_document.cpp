#include "format/cairo_document.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "halvorin/image/vector_drawing.h"
#include "halvorin/runtime/error.h"

namespace halvorin::format {
namespace {

// cairo's pixel library (pixman) allocates its tables as it is loaded and never frees them: were
// cairo unloaded with this library (a host that loads the component, lets it go and loads it
// again), every load would leak them. So cairo, once loaded, stays loaded, and pixman with it.
[[maybe_unused]] const bool kCairoStaysLoaded =
    ::dlopen("libcairo.so.2", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;

using picturebox::Picture;
using picturebox::VectorElement;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Where cairo's stream goes. Nothing may be thrown through cairo's C code: a failure is kept
// and reported as a write error, and thrown again once cairo has returned.
struct Sink {
  std::vector<std::uint8_t> bytes;
  bool outOfMemory = false;

  static cairo_status_t write(void* closure, const unsigned char* data,
                              unsigned int length) noexcept {
    auto& sink = *static_cast<Sink*>(closure);
    try {
      sink.bytes.insert(sink.bytes.end(), data, data + length);
      return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
      sink.outOfMemory = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }
};

void check(cairo_status_t status, const Sink& sink) {
  if (sink.outOfMemory || status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  // Anything else is a drawing cairo refuses (a size or number beyond its range).
  if (status != CAIRO_STATUS_SUCCESS) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
}

void setColour(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                       (pixel & 0xFF) / 255.0);
}

// Draws a glyph's outline (font units, y up) as cairo's path: each point placed in the
// surface's pixels, scaled from font units and turned to the surface's y down; a quadratic
// segment becomes the cubic that is the same curve.
class OutlineDrawer {
 public:
  OutlineDrawer(cairo_t* cr, const VectorElement& e) : cr_(cr), e_(e) {}

  void draw(const std::vector<picturebox::OutlineCommand>& outline) {
    using Kind = picturebox::OutlineCommand::Kind;
    for (const picturebox::OutlineCommand& c : outline) {
      switch (c.kind) {
        case Kind::MoveTo:
          place(c.points[0]);
          cairo_move_to(cr_, x_, y_);
          break;
        case Kind::LineTo:
          place(c.points[0]);
          cairo_line_to(cr_, x_, y_);
          break;
        case Kind::QuadraticTo: {
          const double x0 = x_;
          const double y0 = y_;
          place(c.points[0]);
          const double cx = x_;
          const double cy = y_;
          place(c.points[1]);
          cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0),
                         x_ + 2.0 / 3.0 * (cx - x_), y_ + 2.0 / 3.0 * (cy - y_), x_, y_);
          break;
        }
        case Kind::CubicTo: {
          place(c.points[0]);
          const double x1 = x_;
          const double y1 = y_;
          place(c.points[1]);
          const double x2 = x_;
          const double y2 = y_;
          place(c.points[2]);
          cairo_curve_to(cr_, x1, y1, x2, y2, x_, y_);
          break;
        }
        case Kind::Close:
          cairo_close_path(cr_);
          break;
      }
    }
  }

 private:
  // The pen's position: the point in font units scaled to the surface, the font's y up turned
  // to the surface's y down.
  void place(const picturebox::OutlinePoint& p) {
    x_ = e_.x + p.x * e_.width;
    y_ = e_.y - p.y * e_.height;
  }

  cairo_t* cr_;
  const VectorElement& e_;
  double x_ = 0;
  double y_ = 0;
};

// A pasted picture's pixels as cairo's RGB24 (native 32-bit words, the high byte unused: the
// picture box's 0xRRGGBB as it is), painted over its rectangle without smoothing.
void paintImage(cairo_t* cr, const VectorElement& e, const Sink& sink) {
  const Picture& image = *e.picture;
  if (image.width() <= 0 || image.height() <= 0 || e.width <= 0 || e.height <= 0) return;
  Surface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width(), image.height()));
  check(cairo_surface_status(pixels.get()), sink);
  cairo_surface_flush(pixels.get());
  unsigned char* data = cairo_image_surface_get_data(pixels.get());
  const int stride = cairo_image_surface_get_stride(pixels.get());
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width(); ++x) row[x] = image.pixel(x, y) & 0xFFFFFFu;
  }
  cairo_surface_mark_dirty(pixels.get());
  cairo_save(cr);
  cairo_translate(cr, e.x, e.y);
  cairo_scale(cr, e.width / image.width(), e.height / image.height());
  cairo_set_source_surface(cr, pixels.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, image.width(), image.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

// A side of the page in points, as the file states it. A rasteriser at the picture's density
// takes the page's pixels as the side times the density, rounded up, so a side a hair too long
// gives a row or column of white more. cairo writes six decimals, rounded to the nearest; and a
// side written exactly can still come out a hair long from the reader's own arithmetic (82.44
// points at 2400 dpi is 2748.0000000000005 pixels). So the side is cut down to six decimals and
// one millionth of a point less: the page is never longer than the picture, and shorter by far
// less than one of its pixels at any density the picture box allows.
double pageSide(double points) { return (std::floor(points * 1e6) - 1) / 1e6; }

}  // namespace

std::vector<std::uint8_t> drawWithCairo(const Picture& picture, double dpi,
                                        const CairoSurfaceMaker& makeSurface) {
  const std::shared_ptr<const picturebox::VectorDrawing>& drawing = picture.vectors();
  if (!drawing || !std::isfinite(dpi) || dpi <= 0 || picture.width() <= 0 ||
      picture.height() <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  // The picture's area in surface pixels, and the points of one of them.
  const picturebox::PictureGeometry& g = picture.geometry();
  const double left = -static_cast<double>(g.originX) / g.scale;
  const double top = -static_cast<double>(g.originY) / g.scale;
  const double width = static_cast<double>(picture.width()) / g.scale;
  const double height = static_cast<double>(picture.height()) / g.scale;
  const double points = 72.0 / dpi;

  // cairo keeps coordinates in 24.8 fixed point: a page beyond its range (some 2.9 km) would be
  // drawn wrong, not refused.
  constexpr double kLargestSide = 8388607.0 / 2;  // points, with room for what lies beyond
  if (width * points > kLargestSide || height * points > kLargestSide) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  Sink sink;
  Surface surface(
      makeSurface(&Sink::write, &sink, pageSide(width * points), pageSide(height * points)));
  check(cairo_surface_status(surface.get()), sink);
  {
    Context cr(cairo_create(surface.get()));
    check(cairo_status(cr.get()), sink);
    cairo_scale(cr.get(), points, points);
    cairo_translate(cr.get(), -left, -top);
    // Glyph outlines fill by the non-zero rule, as fonts are drawn (cairo's default, said here).
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
    setColour(cr.get(), drawing->background);
    cairo_rectangle(cr.get(), left, top, width, height);
    cairo_fill(cr.get());
    for (const VectorElement& e : drawing->elements) {
      switch (e.kind) {
        case VectorElement::Kind::Rectangle:
          setColour(cr.get(), e.pixel);
          cairo_rectangle(cr.get(), e.x, e.y, e.width, e.height);
          cairo_fill(cr.get());
          break;
        case VectorElement::Kind::Glyph:
          setColour(cr.get(), e.pixel);
          OutlineDrawer(cr.get(), e).draw(e.shape->outline);
          cairo_fill(cr.get());
          break;
        case VectorElement::Kind::Image:
          paintImage(cr.get(), e, sink);
          break;
      }
    }
    check(cairo_status(cr.get()), sink);
  }
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()), sink);
  return std::move(sink.bytes);
}

}  // namespace halvorin::format
