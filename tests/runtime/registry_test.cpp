// The component registry: its text form, its refusal of damaged files, and changes made by
// several processes at once.
#include "halvorin/runtime/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"

namespace halvorin::runtime {
namespace {

namespace fs = std::filesystem;
using testing::errorNumberOf;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("halvorin-registry-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    path_ = dir_ / "config" / "registry";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, path_;
};

TEST_F(RegistryTest, WritesReadsAndEscapesEntries) {
  const Registry registry(path_.string());
  EXPECT_TRUE(registry.read().empty());  // no file yet: no entries
  const RegistryEntries entries = {{"A/b", "plain"}, {"C", "tab\there\nline\\slash = x"}};
  registry.update([&](RegistryEntries& e) { e = entries; });  // makes the folder too
  EXPECT_EQ(registry.read(), entries);
  EXPECT_EQ(contents(path_),
            "halvorin-registry 1\nA/b = plain\nC = tab\\there\\nline\\\\slash = x\nend 2\n");
  EXPECT_EQ(registry.value("A/b"), "plain");
  EXPECT_EQ(registry.value("A"), std::nullopt);
  // Nothing left behind but the registry and its lock.
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(path_.parent_path())) names.push_back(f.path().filename());
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("registry", "registry.lock"));
}

TEST_F(RegistryTest, RefusesADamagedFileAndLeavesItAsItWas) {
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"cut mid-line", "halvorin-registry 1\nA = 1\nB = "},
      {"cut before the end line", "halvorin-registry 1\nA = 1\n"},
      {"empty", ""},
      {"another format", "[registry]\nA = 1\nend 1\n"},
      {"a wrong count", "halvorin-registry 1\nA = 1\nend 2\n"},
      {"an entry without ' = '", "halvorin-registry 1\nA\nend 1\n"},
      {"a bad escape", "halvorin-registry 1\nA = \\q\nend 1\n"},
      {"a key twice", "halvorin-registry 1\nA = 1\nA = 2\nend 2\n"},
      {"text after the end", "halvorin-registry 1\nend 0\nA = 1\n"},
  };
  fs::create_directories(path_.parent_path());
  const Registry registry(path_.string());
  for (const auto& [what, text] : damaged) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    try {
      registry.update([](RegistryEntries& e) { e["New"] = "entry"; });
      ADD_FAILURE() << what << ": accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 75) << what;
      EXPECT_THAT(e.what(), ::testing::HasSubstr("is damaged at line")) << what;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(path_.string())) << what;
    }
    EXPECT_EQ(contents(path_), text) << what;
    EXPECT_EQ(errorNumberOf([&] { (void)registry.read(); }), 75) << what;
  }
}

TEST_F(RegistryTest, AnUnchangedRegistryIsNotRewritten) {
  const Registry registry(path_.string());
  registry.update([](RegistryEntries&) {});
  EXPECT_FALSE(fs::exists(path_));
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  const auto written = fs::last_write_time(path_);
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  EXPECT_EQ(fs::last_write_time(path_), written);
}

TEST_F(RegistryTest, AFailedWriteKeepsTheOldFile) {
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  const std::string before = contents(path_);
  EXPECT_EQ(errorNumberOf([&] {
              registry.update([](RegistryEntries& e) { e["bad\nkey"] = "2"; });
            }),
            5);
  EXPECT_EQ(errorNumberOf([&] {
              registry.update([](RegistryEntries& e) {
                e["B"] = "2";
                throw Error(1, u"test", u"the change itself fails");
              });
            }),
            1);
  EXPECT_EQ(contents(path_), before);
}

TEST_F(RegistryTest, ProcessesChangingItAtOnceLoseNothing) {
  // Eight processes each add and remove entries of their own many times, while keeping one
  // entry; the result is well formed and holds exactly the kept entries.
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["Other/entry"] = "kept"; });
  constexpr int kProcesses = 8, kRounds = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failed = 0;
      try {
        const std::string mine = "P" + std::to_string(p);
        for (int r = 0; r < kRounds; ++r) {
          registry.update([&](RegistryEntries& e) { e[mine + "/temporary"] = std::to_string(r); });
          registry.update([&](RegistryEntries& e) {
            e.erase(mine + "/temporary");
            e[mine + "/kept"] = std::to_string(r);
          });
        }
      } catch (...) {
        failed = 1;
      }
      ::_exit(failed);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RegistryEntries entries = registry.read();
  EXPECT_EQ(entries.size(), kProcesses + 1u);
  EXPECT_EQ(entries.at("Other/entry"), "kept");
  for (int p = 0; p < kProcesses; ++p) {
    EXPECT_EQ(entries.at("P" + std::to_string(p) + "/kept"), std::to_string(kRounds - 1));
  }
}

TEST(RegistryPath, FollowsTheEnvironment) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto registry = saved("HALVORIN_REGISTRY"), config = saved("XDG_CONFIG_HOME"),
             home = saved("HOME");
  ::setenv("HALVORIN_REGISTRY", "/tmp/given", 1);
  EXPECT_EQ(standardRegistryPath(), "/tmp/given");
  ::unsetenv("HALVORIN_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(standardRegistryPath(), "/tmp/config/halvorin/registry");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the convention says
  ::setenv("HOME", "/home/user", 1);
  EXPECT_EQ(standardRegistryPath(), "/home/user/.config/halvorin/registry");
  const auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      ::setenv(name, v->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  restore("HALVORIN_REGISTRY", registry);
  restore("XDG_CONFIG_HOME", config);
  restore("HOME", home);
}

}  // namespace
}  // namespace halvorin::runtime
