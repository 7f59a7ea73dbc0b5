#include "format/svg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "format/png.h"
#include "format/svg_bars.h"
#include "halvorin/runtime/error.h"
#include "image/framing.h"

namespace halvorin::picturebox {
namespace {

// Every whole number below 2^53 is exact in a double.
bool isWholeFontUnits(double value) {
  return value == std::trunc(value) && std::fabs(value) < 9007199254740992.0;
}

char letterOf(OutlineCommand::Kind kind) {
  switch (kind) {
    case OutlineCommand::Kind::MoveTo:
      return 'M';
    case OutlineCommand::Kind::LineTo:
      return 'L';
    case OutlineCommand::Kind::QuadraticTo:
      return 'Q';
    case OutlineCommand::Kind::CubicTo:
      return 'C';
    case OutlineCommand::Kind::Close:
      break;
  }
  return 'Z';
}

class SvgWriter {
 public:
  explicit SvgWriter(std::string& out) : out_(out) {}

  // A whole number as it is; another to 7 significant digits, far finer than any pixel.
  SvgWriter& number(double value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[32];
    const auto result =
        value == std::trunc(value)
            ? std::to_chars(buffer, buffer + sizeof buffer, value)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    out_.append(buffer, result.ptr);
    return *this;
  }
  // A glyph's outline as SVG path data, in font units, y up: each command's letter followed by
  // its points, "x y" each, one space between numbers ("M0 0L120 0Q60 40 0 0Z"). Whole numbers
  // (what fonts hold) are written as integers, in full; anything else as number() writes it.
  SvgWriter& outline(const std::vector<OutlineCommand>& commands) {
    // One command at a time: its letter and up to six numbers of at most 20 characters each,
    // with a space before all but the first.
    char buffer[1 + 6 * 21];
    for (const OutlineCommand& c : commands) {
      char* at = buffer;
      *at++ = letterOf(c.kind);
      bool first = true;
      for (std::size_t i = 0; i < c.pointCount(); ++i) {
        for (const double value : {c.points[i].x, c.points[i].y}) {
          if (!first) *at++ = ' ';
          first = false;
          if (!isWholeFontUnits(value)) {
            out_.append(buffer, at);
            number(value);
            at = buffer;
            continue;
          }
          at = std::to_chars(at, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        }
      }
      out_.append(buffer, at);
    }
    return *this;
  }
  SvgWriter& text(std::string_view s) {
    out_ += s;
    return *this;
  }
  SvgWriter& colour(std::uint32_t pixel) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFFu));
    out_ += buffer;
    return *this;
  }

 private:
  std::string& out_;
};

std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                            (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                            (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// The length in inches of `pixels` device pixels at `resolution` of them per inch, written so that
// a renderer converting it back at that resolution gets the pixel count, even one that reads
// lengths in single precision or rounds the size up. A quotient that single precision holds
// exactly (0.9375) is written as it is: every renderer gets the count exactly. Any other is
// written as the shortest decimal that lies between one and four millionths below it, a margin
// far wider than single precision's error and far narrower than a pixel, so that rounding up or
// to the nearest pixel both give the count.
std::string inchesFor(int pixels, double resolution) {
  const double count = pixels;
  char digits[32];
  const auto written = [&](double value, int precision) {
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value,
                                             std::chars_format::general, precision)
                                   .ptr);
  };
  const double quotient = count / resolution;
  const auto single = [](double value) { return static_cast<double>(static_cast<float>(value)); };
  if (single(quotient) == quotient && single(resolution) == resolution &&
      quotient * resolution == count) {
    return written(quotient, 17);
  }
  const double low = count * (1 - 4e-6);
  const double high = count * (1 - 1e-6);
  const double target = quotient * (1 - 2.5e-6);
  for (int precision = 1;; ++precision) {
    std::string text = written(target, precision);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    const double product = value * resolution;
    if ((product >= low && product <= high) || precision >= 17) return text;
  }
}

}  // namespace

std::string encodeSvg(const Picture& picture, double dpi) {
  const std::shared_ptr<const VectorDrawing>& drawing = picture.vectors();
  if (!drawing || !std::isfinite(dpi) || dpi <= 0) {
    runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
  }
  const PictureGeometry& g = picture.geometry();
  const double left = -static_cast<double>(g.originX) / g.scale;
  const double top = -static_cast<double>(g.originY) / g.scale;
  const double width = static_cast<double>(picture.width()) / g.scale;
  const double height = static_cast<double>(picture.height()) / g.scale;
  const double devicePixelsPerInch = dpi * g.scale;

  std::string out;
  SvgWriter w(out);
  w.text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
      .text(
          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"")
      .text(inchesFor(picture.width(), devicePixelsPerInch))
      .text("in\" height=\"")
      .text(inchesFor(picture.height(), devicePixelsPerInch))
      .text("in\" viewBox=\"0 0 ")
      .number(width)
      .text(" ")
      .number(height)
      .text("\" shape-rendering=\"crispEdges\">\n");
  // The view box starts at 0,0 as viewers expect; the drawing keeps its own coordinates, moved
  // by the frame's corner.
  const bool moved = left != 0 || top != 0;
  if (moved)
    w.text("<g transform=\"translate(").number(-left).text(" ").number(-top).text(")\">\n");

  // Each glyph shape once, used wherever it is printed.
  std::map<const GlyphShape*, std::size_t> ids;
  for (const VectorElement& e : drawing->elements) {
    if (e.kind != VectorElement::Kind::Glyph || ids.count(e.shape.get())) continue;
    if (ids.empty()) w.text("<defs>\n");
    const std::size_t id = ids.size();
    ids.emplace(e.shape.get(), id);
    w.text("<path id=\"g").number(static_cast<double>(id)).text("\" d=\"");
    w.outline(e.shape->outline).text("\"/>\n");
  }
  if (!ids.empty()) w.text("</defs>\n");

  w.text("<rect x=\"").number(left).text("\" y=\"").number(top);
  w.text("\" width=\"").number(width).text("\" height=\"").number(height);
  w.text("\" fill=\"").colour(drawing->background).text("\"/>\n");
  const std::vector<VectorElement>& elements = drawing->elements;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const VectorElement& e = elements[i];
    switch (e.kind) {
      case VectorElement::Kind::Rectangle: {
        // Rectangles of one colour one after another (bars, a symbol's modules) are one path
        // of as few rectangles as cover them; a lone one stays a rectangle.
        std::size_t end = i + 1;
        while (end < elements.size() && elements[end].kind == VectorElement::Kind::Rectangle &&
               elements[end].pixel == e.pixel) {
          ++end;
        }
        if (end == i + 1) {
          w.text("<rect x=\"").number(e.x).text("\" y=\"").number(e.y);
          w.text("\" width=\"").number(e.width).text("\" height=\"").number(e.height).text("\"");
          if (e.pixel != 0) w.text(" fill=\"").colour(e.pixel).text("\"");
          w.text("/>\n");
          break;
        }
        w.text("<path");
        if (e.pixel != 0) w.text(" fill=\"").colour(e.pixel).text("\"");
        w.text(" d=\"");
        for (const Bar& bar : mergedBars(std::span(elements).subspan(i, end - i))) {
          w.text("M").number(bar.x).text(" ").number(bar.y).text("h").number(bar.width);
          w.text("v").number(bar.height).text("h").number(-bar.width).text("z");
        }
        w.text("\"/>\n");
        i = end - 1;
        break;
      }
      case VectorElement::Kind::Glyph:
        w.text("<use xlink:href=\"#g").number(static_cast<double>(ids.at(e.shape.get())));
        w.text("\" transform=\"matrix(").number(e.width).text(" 0 0 ").number(-e.height);
        w.text(" ").number(e.x).text(" ").number(e.y).text(")\"");
        if (e.pixel != 0) w.text(" fill=\"").colour(e.pixel).text("\"");
        w.text("/>\n");
        break;
      case VectorElement::Kind::Image: {
        const Picture& image = *e.picture;
        w.text("<image x=\"").number(e.x).text("\" y=\"").number(e.y);
        w.text("\" width=\"").number(e.width).text("\" height=\"").number(e.height);
        w.text("\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" ");
        w.text("xlink:href=\"data:image/png;base64,");
        if (image.width() > 0 && image.height() > 0) {
          w.text(
              base64(encodePng(image, dpi * image.geometry().scale, dpi * image.geometry().scale)));
        }
        w.text("\"/>\n");
        break;
      }
    }
  }
  if (moved) w.text("</g>\n");
  w.text("</svg>\n");
  return out;
}

}  // namespace halvorin::picturebox
