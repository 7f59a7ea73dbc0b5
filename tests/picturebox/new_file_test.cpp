// A file the careful writer makes where there was none: written with no name and named when
// complete, so that nothing else ever shows in the folder, not even a temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halvorin/picturebox/output_file.h"
#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {
namespace {

namespace fs = std::filesystem;

class NewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halvorin-new-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(NewFile, WhileBeingWrittenItHasNoNameAndADroppedOneLeavesNothing) {
  {
    OutputFile file;
    file.open(dir_ / "label.png");
    file.write(std::string_view("half"));
    EXPECT_EQ(names(), std::vector<std::string>{});
  }
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(NewFile, ItGetsItsNameWhenComplete) {
  OutputFile file;
  file.open(dir_ / "label.png");
  file.write(std::string_view("whole"));
  file.commit();
  EXPECT_EQ(names(), std::vector<std::string>{"label.png"});
  EXPECT_EQ(contents(dir_ / "label.png"), "whole");
  saveFile(dir_ / "other.png", std::string_view("saved"));
  EXPECT_EQ(names(), (std::vector<std::string>{"label.png", "other.png"}));
  EXPECT_EQ(contents(dir_ / "other.png"), "saved");
}

// A file of that name that came while ours was written is replaced by ours, complete, as a
// temporary renamed onto it would replace it.
TEST_F(NewFile, AFileThatCameMeanwhileIsReplaced) {
  OutputFile file;
  file.open(dir_ / "label.png");
  file.write(std::string_view("ours"));
  std::ofstream(dir_ / "label.png") << "theirs";
  file.commit();
  EXPECT_EQ(contents(dir_ / "label.png"), "ours");
  EXPECT_EQ(names(), std::vector<std::string>{"label.png"});
}

// Where the folder is missing, the writer's error is the one it always gave.
TEST_F(NewFile, AMissingFolderIsPathNotFound) {
  std::int32_t number = 0;
  try {
    saveFile(dir_ / "missing" / "label.png", std::string_view("x"));
  } catch (const runtime::Error& e) {
    number = e.number();
  }
  EXPECT_EQ(number, 76);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace halvorin::picturebox
