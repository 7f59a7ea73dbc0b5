#include "cli/output_format.h"

#include "cli/option_values.h"
#include "cli/usage_error.h"

namespace halvorin::cli {

const char* extensionOf(Format format) {
  switch (format) {
    case Format::Png:
      break;
    case Format::Svg:
      return "svg";
    case Format::Pdf:
      return "pdf";
    case Format::Eps:
      return "eps";
  }
  return "png";
}

std::optional<Format> formatNamed(const std::string& name) {
  const std::string lower = lowerCase(name);
  for (const Format format : kFormats) {
    if (lower == extensionOf(format)) return format;
  }
  return std::nullopt;
}

std::optional<Format> formatOfPath(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string extension = name.substr(dot + 1);
  if (const auto format = formatNamed(extension)) return format;
  throw UsageError{"cannot write '" + path +
                   "': the supported formats are .png, .svg, .pdf and .eps"};
}

}  // namespace halvorin::cli
