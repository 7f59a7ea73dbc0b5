#include "pdf_readers.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace halvorin::testing {
namespace {

namespace fs = std::filesystem;

// A scratch file name of its own (tests may read on several threads at once).
std::string scratch() {
  static std::atomic<int> serial = 0;
  return (fs::temp_directory_path() /
          ("halvorin-api-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
      .string();
}

std::string write(const std::string& base, const std::vector<std::uint8_t>& pdf) {
  const std::string path = base + ".pdf";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  return path;
}

// A binary PGM (P5, 8 bits) as pdftoppm -gray writes it.
std::optional<GreyPixels> readPgm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  if (!(file >> magic >> width >> height >> maximum) || magic != "P5" || maximum != 255) {
    return std::nullopt;
  }
  file.get();  // the one white space after the header
  GreyPixels out{width, height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                           static_cast<std::size_t>(height))};
  if (!file.read(reinterpret_cast<char*>(out.grey.data()),
                 static_cast<std::streamsize>(out.grey.size()))) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<GreyPixels> rasterisePdf(const std::vector<std::uint8_t>& pdf, double dpi) {
  const std::string base = scratch();
  const std::string in = write(base, pdf);
  std::ostringstream command;
  command.precision(17);
  command << "pdftoppm -r " << dpi << " -gray -singlefile '" << in << "' '" << base << "'";
  std::optional<GreyPixels> pixels;
  if (std::system(command.str().c_str()) == 0) pixels = readPgm(base + ".pgm");
  std::error_code ignored;
  fs::remove(in, ignored);
  fs::remove(base + ".pgm", ignored);
  return pixels;
}

std::optional<std::string> describePdf(const std::string& tool,
                                       const std::vector<std::uint8_t>& pdf) {
  const std::string base = scratch();
  const std::string in = write(base, pdf);
  std::optional<std::string> text;
  if (FILE* pipe = ::popen((tool + " '" + in + "'").c_str(), "r")) {
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    if (::pclose(pipe) == 0) text = std::move(out);
  }
  std::error_code ignored;
  fs::remove(in, ignored);
  return text;
}

}  // namespace halvorin::testing
