#include "format/pdf.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <algorithm>
#include <string_view>

#include "format/cairo_document.h"

namespace halvorin::format {
namespace {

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

std::vector<std::uint8_t> encodePdf(const picturebox::Picture& picture, double dpi) {
  return drawWithCairo(
      picture, dpi, [](cairo_write_func_t write, void* closure, double width, double height) {
        cairo_surface_t* surface =
            cairo_pdf_surface_create_for_stream(write, closure, width, height);
        // An empty date is none at all: no /CreationDate, the same bytes for
        // the same picture.
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Halvorin");
        return surface;
      });
}

std::vector<std::uint8_t> encodeEps(const picturebox::Picture& picture, double dpi) {
  std::vector<std::uint8_t> bytes = drawWithCairo(
      picture, dpi, [](cairo_write_func_t write, void* closure, double width, double height) {
        cairo_surface_t* surface =
            cairo_ps_surface_create_for_stream(write, closure, width, height);
        cairo_ps_surface_set_eps(surface, 1);
        return surface;
      });
  dropCreationDate(bytes);
  return bytes;
}

}  // namespace halvorin::format
