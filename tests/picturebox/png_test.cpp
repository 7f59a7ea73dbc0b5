// PNG output read back with libpng: the same pixels, the density asked for, and a save that
// leaves no half-written file behind.
#include "format/png.h"

#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "box_fixture.h"
#include "halvorin/picturebox/picture_files.h"

namespace halvorin::picturebox::testing {
namespace {

namespace fs = std::filesystem;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Chunks {
  int bitDepth = 0;
  int colourType = -1;
  std::uint32_t ppmX = 0, ppmY = 0;
  int unit = -1;
};

// Walks the chunk list, checking the framing on the way.
Chunks readChunks(const std::vector<std::uint8_t>& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunks chunks;
  EXPECT_TRUE(png.size() > 8 && std::equal(kSignature, kSignature + 8, png.begin()));
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = bigEndian32(&png[at]);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                           png.begin() + static_cast<std::ptrdiff_t>(at) + 8);
    const std::uint8_t* data = &png[at + 8];
    if (type == "IHDR") {
      chunks.bitDepth = data[8];
      chunks.colourType = data[9];
    } else if (type == "pHYs") {
      chunks.ppmX = bigEndian32(data);
      chunks.ppmY = bigEndian32(data + 4);
      chunks.unit = data[8];
    }
    at += 12 + length;
    if (type == "IEND") break;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

std::vector<std::uint32_t> readPixels(const std::vector<std::uint8_t>& png, int& width,
                                      int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return pixels;
}

// A stream buffer that takes nothing, like a full disk.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

Picture blackAndWhite() {  // 11 wide, so rows do not end on a byte boundary
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < 11 * 3; ++i) pixels.push_back(i % 3 == 0 || i % 7 == 0 ? 0 : 0xFFFFFF);
  return Picture(11, 3, std::move(pixels));
}

Picture coloured() {
  return Picture(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF});
}

TEST(Png, ReadsBackTheSamePixelsAndDensity) {
  struct Case {
    Picture picture;
    double dpiX, dpiY;
    int bitDepth, colourType;
    std::uint32_t ppmX, ppmY;
  };
  const Case cases[] = {
      {blackAndWhite(), 96, 96, 1, PNG_COLOR_TYPE_GRAY, 3780, 3780},
      {coloured(), 300, 600, 8, PNG_COLOR_TYPE_RGB, 11811, 23622},
      {Picture(1, 1, {0}), 72, 203.2, 1, PNG_COLOR_TYPE_GRAY, 2835, 8000},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> png = encodePng(c.picture, c.dpiX, c.dpiY);
    const Chunks chunks = readChunks(png);
    EXPECT_EQ(chunks.bitDepth, c.bitDepth);
    EXPECT_EQ(chunks.colourType, c.colourType);
    EXPECT_EQ(chunks.ppmX, c.ppmX);
    EXPECT_EQ(chunks.ppmY, c.ppmY);
    EXPECT_EQ(chunks.unit, PNG_RESOLUTION_METER);
    int width = 0, height = 0;
    EXPECT_EQ(readPixels(png, width, height), c.picture.pixels());
    EXPECT_EQ(width, c.picture.width());
    EXPECT_EQ(height, c.picture.height());

    std::ostringstream stream;
    writePng(c.picture, stream, c.dpiX, c.dpiY);
    const std::string written = stream.str();
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), png);
  }
}

TEST(Png, RefusesWhatCannotBeWritten) {
  const Picture picture = blackAndWhite();
  EXPECT_EQ(errorOf([&] { encodePng(Picture(0, 5, {}), 96, 96); }), kInvalidProcedureCall);
  for (double dpi : {0.0, -96.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(errorOf([&] { encodePng(picture, dpi, 96); }), kInvalidProcedureCall) << dpi;
  }
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(errorOf([&] { writePng(picture, broken, 96, 96); }), 57);
  FailingBuffer full;
  std::ostream throwing(&full);
  throwing.exceptions(std::ios::badbit);  // a failing write now throws
  EXPECT_EQ(errorOf([&] { writePng(picture, throwing, 96, 96); }), 57);
}

class SavePng : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halvorin-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::uint8_t> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(SavePng, WritesTheFileAndReplacesAnOldOne) {
  const fs::path path = dir_ / "label.png";
  savePng(coloured(), path, 96, 96);
  savePng(blackAndWhite(), path, 203, 203);
  EXPECT_EQ(contents(path), encodePng(blackAndWhite(), 203, 203));
  EXPECT_EQ(entries(), std::vector<std::string>{"label.png"});
}

TEST_F(SavePng, AFailedSaveLeavesNoFileAndTheOldOneIntact) {
  const fs::path old = dir_ / "old.png";
  savePng(coloured(), old, 96, 96);
  const auto before = contents(old);

  EXPECT_EQ(errorOf([&] { savePng(coloured(), dir_ / "missing" / "label.png", 96, 96); }), 76);
  EXPECT_EQ(errorOf([&] { savePng(coloured(), old, 0, 96); }), kInvalidProcedureCall);
  fs::create_directory(dir_ / "taken");  // a directory where the file should go
  EXPECT_NE(errorOf([&] { savePng(coloured(), dir_ / "taken", 96, 96); }), 0);

  EXPECT_EQ(contents(old), before);
  EXPECT_EQ(entries(), (std::vector<std::string>{"old.png", "taken"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "taken"));
}

}  // namespace
}  // namespace halvorin::picturebox::testing
