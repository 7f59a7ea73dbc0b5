// What an Image holds.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"

namespace halvorin {

struct Image::Parts {
  // Provided, so that the Parts made for every draw are not zeroed whole before their members
  // initialize themselves (as a value-initialized aggregate-like class would be).
  Parts() {}  // NOLINT(modernize-use-equals-default)

  std::shared_ptr<const picturebox::Picture> picture;  // framed, with vectors when asked for
  double dpi = 96;                                     // picture-box pixels per inch
  int scale = 1;
  int moduleDots = 1;  // device pixels
  std::vector<Warning> warnings;
  // The request, to draw it again with its vectors when an SVG is asked of a picture drawn as
  // pixels only (recording vectors too slows every drawing down, and most want PNG).
  Symbology symbology = Symbology::Code128;
  std::u16string text;
  Options options;
  std::optional<std::string> bytes;  // PDF417 drawn from bytes under an ECI
  std::optional<Pdf417Layout> pdf417;
  std::string captionFont;  // what options.captionFont points to: the image's own copy
  std::string addOn;        // what options.addOn points to

  // The picture with its vectors: this one, or the same request drawn again (once: kept for
  // the next SVG asked of the image, on whichever thread).
  std::shared_ptr<const picturebox::Picture> pictureWithVectors() const;

 private:
  mutable std::once_flag drawnAgain_;
  mutable std::shared_ptr<const picturebox::Picture> withVectors_;
};

}  // namespace halvorin
