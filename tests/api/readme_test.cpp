// The README's example runs as it stands and writes the label it says, in both formats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "readers.h"

namespace halvorin {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadmeExample, WritesTheLabelItPromises) {
  const fs::path dir =
      fs::temp_directory_path() / ("halvorin-readme-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string command = "cd '" + dir.string() + "' && '" HALVORIN_README_EXAMPLE "' 2>'" +
                              (dir / "err").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << contents(dir / "err");

  const std::string png = contents(dir / "label.png");
  const auto pixels = testing::readPng(std::vector<std::uint8_t>(png.begin(), png.end()));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(testing::zxingRead(*pixels, Symbology::Code128), "AB12cd");
  // The same image as the facade draws here.
  const Image same = draw(Symbology::Code128, "AB12cd", {.caption = true, .scale = 3});
  EXPECT_EQ(pixels->width, same.width());
  EXPECT_EQ(contents(dir / "label.svg"), same.svg());
  const std::vector<std::uint8_t> pdf = same.pdf();
  EXPECT_EQ(contents(dir / "label.pdf"), std::string(pdf.begin(), pdf.end()));
  EXPECT_THAT(contents(dir / "err"),
              ::testing::HasSubstr("character 'c' (U+0063) at position 1 is not in the Code 39 "
                                   "character set"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace halvorin
