// A file the careful writer makes where there was none: written with no name and named when
// complete, so that nothing else ever shows in the folder, not even a temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halvorin/runtime/error.h"
#include "io/output_file.h"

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

// A file of that name that came while ours was written is replaced by ours, complete, as an
// old file is replaced: it keeps its mode, and one that nobody may write is refused.
TEST_F(NewFile, AFileThatCameMeanwhileIsReplacedAsAnOldFileIs) {
  struct Case {
    const char* what;
    mode_t mode;
    int error;
  };
  const Case cases[] = {
      {"a private file stays private", 0600, 0},
      {"a group-writable file stays so", 0664, 0},
      {"a read-only file is refused", 0444, 70},
  };
  const mode_t savedMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    OutputFile file;
    file.open(dir_ / "label.png");
    file.write(std::string_view("ours"));
    std::ofstream(dir_ / "label.png") << "theirs";
    ::chmod((dir_ / "label.png").c_str(), c.mode);
    std::int32_t number = 0;
    try {
      file.commit();
    } catch (const runtime::Error& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.error);
    EXPECT_EQ(contents(dir_ / "label.png"), c.error == 0 ? "ours" : "theirs");
    struct stat status {};
    ASSERT_EQ(::stat((dir_ / "label.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    EXPECT_EQ(names(), std::vector<std::string>{"label.png"});
  }
  ::umask(savedMask);
}

// Written without a look first, as a batch writes its files; what is there after all (an old
// file, a link) is treated as saveFile treats it.
TEST_F(NewFile, SavedAsNewItTakesWhatIsThereAsSaveFileWould) {
  saveNewFile(dir_ / "a.png", std::string_view("first"));
  std::ofstream(dir_ / "old.png") << "old";
  ::chmod((dir_ / "old.png").c_str(), 0600);
  saveNewFile(dir_ / "old.png", std::string_view("new"));
  fs::create_symlink("target.png", dir_ / "link.png");
  saveNewFile(dir_ / "link.png", std::string_view("through"));
  EXPECT_EQ(contents(dir_ / "a.png"), "first");
  EXPECT_EQ(contents(dir_ / "old.png"), "new");
  struct stat status {};
  ASSERT_EQ(::stat((dir_ / "old.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);  // the old file's mode, as saveFile keeps it
  EXPECT_EQ(contents(dir_ / "target.png"), "through");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_EQ(names(), (std::vector<std::string>{"a.png", "link.png", "old.png", "target.png"}));
}

// saveFile writes with no name first after a new file, and looks first after one that was there:
// whichever came before, each path is written as it always was. The same steps run in one
// order and then the other, so that each follows a different kind.
TEST_F(NewFile, WhatCameBeforeChangesNothingOfHowAPathIsWritten) {
  struct Step {
    const char* what;
    const char* path;
    std::int32_t error;  // 0 when written
    const char* lands;   // where the bytes are then
    mode_t mode;         // and its permission bits
  };
  const Step steps[] = {
      {"a new file", "new.png", 0, "new.png", 0640},
      {"a private file", "private.png", 0, "private.png", 0600},
      {"a link to a group-writable file", "link.png", 0, "shared.png", 0660},
      {"a read-only file", "read-only.png", 70, nullptr, 0},
      {"another new file", "other.png", 0, "other.png", 0640},
      {"a missing folder", "missing/new.png", 76, nullptr, 0},
      {"a folder", "folder", 75, nullptr, 0},
  };
  const mode_t savedMask = ::umask(027);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "in order");
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const auto put = [this](const char* name, mode_t mode) {
      std::ofstream(dir_ / name) << "old";
      ::chmod((dir_ / name).c_str(), mode);
    };
    put("private.png", 0600);
    put("shared.png", 0660);
    put("read-only.png", 0444);
    fs::create_symlink("shared.png", dir_ / "link.png");
    fs::create_directory(dir_ / "folder");
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const Step& step = steps[reversed ? std::size(steps) - 1 - i : i];
      SCOPED_TRACE(step.what);
      std::int32_t number = 0;
      try {
        saveFile(dir_ / step.path, std::string_view("new"));
      } catch (const runtime::Error& e) {
        number = e.number();
      }
      EXPECT_EQ(number, step.error);
      if (step.lands) {
        EXPECT_EQ(contents(dir_ / step.lands), "new");
        struct stat status {};
        ASSERT_EQ(::stat((dir_ / step.lands).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, step.mode);
      }
    }
    EXPECT_EQ(contents(dir_ / "read-only.png"), "old");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "link.png", "new.png", "other.png",
                                                 "private.png", "read-only.png", "shared.png"}));
  }
  ::umask(savedMask);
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
  number = 0;
  try {
    saveNewFile(dir_ / "missing" / "label.png", std::string_view("x"));
  } catch (const runtime::Error& e) {
    number = e.number();
  }
  EXPECT_EQ(number, 76);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace halvorin::picturebox
