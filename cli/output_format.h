// The file formats the command writes: PNG, SVG, PDF and EPS.
#pragma once

#include <optional>
#include <string>

namespace halvorin::cli {

enum class Format { Png, Svg, Pdf, Eps };

inline constexpr Format kFormats[] = {Format::Png, Format::Svg, Format::Pdf, Format::Eps};

// The file name extension of a format, without its dot: "png", "svg", "pdf", "eps".
const char* extensionOf(Format format);
// Whether the format is drawn from the symbol's vectors (all but PNG).
inline bool isVectorFormat(Format format) { return format != Format::Png; }

// The format of a name ("svg", "SVG"), or nothing.
std::optional<Format> formatNamed(const std::string& name);

// The format a file name asks for by its extension; nothing for a name without one (a device, a
// FIFO, /dev/stdout). Another extension throws UsageError.
std::optional<Format> formatOfPath(const std::string& path);

}  // namespace halvorin::cli
