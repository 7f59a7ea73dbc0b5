// The facade's public types and entry points (halvorin/halvorin.h).
#include "halvorin/halvorin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <new>

#include "api/image_parts.h"
#include "api/messages.h"
#include "api/render.h"
#include "format/pdf.h"
#include "format/png.h"
#include "format/svg.h"
#include "halvorin/picturebox/picture_files.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "io/output_file.h"
#include "runtime/codepage.h"
#include "runtime/library_module.h"

namespace halvorin {

std::string_view nameOf(Symbology symbology) noexcept {
  switch (symbology) {
    case Symbology::Code128:
      return "Code 128";
    case Symbology::Code39:
      return "Code 39";
    case Symbology::EAN13:
      return "EAN-13";
    case Symbology::EAN8:
      return "EAN-8";
    case Symbology::PDF417:
      return "PDF417";
    case Symbology::UPCA:
      return "UPC-A";
    case Symbology::UPCE:
      return "UPC-E";
    case Symbology::ISBN:
      return "ISBN";
    case Symbology::GS1_128:
      return "GS1-128";
    case Symbology::SSCC18:
      return "SSCC-18";
    case Symbology::ITF14:
      return "ITF-14";
  }
  return {};
}

Error::Error(std::int32_t number, std::string source, std::string description, std::string detail,
             std::optional<std::size_t> position, std::optional<char32_t> character)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      detail_(std::move(detail)),
      position_(position),
      character_(character) {}

Image::Image(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}

int Image::width() const noexcept { return parts_->picture->width(); }
int Image::height() const noexcept { return parts_->picture->height(); }

std::uint32_t Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) {
    throw std::out_of_range("halvorin::Image::pixel: no pixel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ")");
  }
  return parts_->picture->pixel(x, y);
}

std::span<const std::uint32_t> Image::pixels() const {
  try {
    return parts_->picture->pixels();
  } catch (const std::bad_alloc&) {
    throw Error(static_cast<std::int32_t>(runtime::RuntimeError::OutOfMemory), "Halvorin",
                "Out of memory",
                "the image's " + std::to_string(width()) + " x " + std::to_string(height()) +
                    " pixels do not fit in memory as one buffer");
  }
}
double Image::dpi() const noexcept { return parts_->dpi * parts_->scale; }
int Image::scale() const noexcept { return parts_->scale; }
int Image::moduleDots() const noexcept { return parts_->moduleDots; }

std::vector<std::uint8_t> Image::png() const {
  try {
    return picturebox::encodePng(*parts_->picture, dpi(), dpi());
  } catch (const std::bad_alloc&) {
    throw api::outOfMemory();
  }
}

std::string Image::svg() const {
  try {
    return picturebox::encodeSvg(*parts_->pictureWithVectors(), parts_->dpi);
  } catch (const std::bad_alloc&) {
    throw api::outOfMemory();
  }
}

namespace {

using Encoder = std::vector<std::uint8_t> (*)(const picturebox::Picture&, double);

std::string inches(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// A PDF or EPS of the picture, its failures as the facade's errors. With an image's picture
// and density, the one failure of the encoder is a page too large for it.
std::vector<std::uint8_t> vectorDocument(Encoder encode, const picturebox::Picture& picture,
                                         double dpi, double width, double height) {
  try {
    return encode(picture, dpi);
  } catch (const runtime::ModuleUnavailable& e) {
    throw api::facadeError(e, e.detail());
  } catch (const runtime::Error& e) {
    throw api::facadeError(e, "the page would be " + inches(width) + " x " + inches(height) +
                                  " inches, more than the vector writer holds (about 58000 "
                                  "inches a side)");
  } catch (const std::bad_alloc&) {
    throw api::outOfMemory();
  }
}

}  // namespace

std::vector<std::uint8_t> Image::pdf() const {
  return vectorDocument(&format::encodePdf, *parts_->pictureWithVectors(), parts_->dpi,
                        width() / dpi(), height() / dpi());
}

std::vector<std::uint8_t> Image::eps() const {
  return vectorDocument(&format::encodeEps, *parts_->pictureWithVectors(), parts_->dpi,
                        width() / dpi(), height() / dpi());
}

void Image::save(const std::string& path) const {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  try {
    if (extension == "png") {
      picturebox::savePng(*parts_->picture, path, dpi(), dpi());
    } else if (extension == "svg") {
      picturebox::saveSvg(*parts_->pictureWithVectors(), path, parts_->dpi);
    } else if (extension == "pdf") {
      // Encoding first: a picture that cannot be written never touches the file system.
      picturebox::saveFile(path, pdf());
    } else if (extension == "eps") {
      picturebox::saveFile(path, eps());
    } else {
      throw Error(
          static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
          "Invalid procedure call",
          "cannot write '" + path + "': the supported formats are .png, .svg, .pdf and .eps");
    }
  } catch (const runtime::Error& e) {
    throw api::facadeError(e, "could not write '" + path + "'");
  } catch (const std::bad_alloc&) {
    throw api::outOfMemory();
  }
}

const std::vector<Warning>& Image::warnings() const noexcept { return parts_->warnings; }
const picturebox::Picture& Image::picture() const noexcept { return *parts_->picture; }
const std::optional<Pdf417Layout>& Image::pdf417() const noexcept { return parts_->pdf417; }

Image draw(Symbology symbology, std::string_view text, const Options& options) {
  // A text of no more bytes than the library takes code units is short enough; a longer one is
  // counted before it is converted.
  if (text.size() > api::kLongestText) {
    api::TextCounter counter;
    counter.add(text);
    api::TextLength length = counter.length();
    // (Code 39 drops its asterisks before it counts.)
    if (symbology == Symbology::Code39) {
      length.units -= static_cast<std::size_t>(std::count(text.begin(), text.end(), '*'));
    }
    if (api::isTooLong(length)) api::refuseLongText(symbology, length, options);
  }
  return api::render(symbology, runtime::fromUtf8(text), options);
}

Image drawPdf417(std::span<const std::uint8_t> bytes, const Options& options) {
  if (bytes.size() > api::kLongestText) {
    api::refuseLongText(Symbology::PDF417, {bytes.size(), bytes.size()}, options);
  }
  return api::renderPdf417Bytes(std::string(bytes.begin(), bytes.end()), options);
}

}  // namespace halvorin
