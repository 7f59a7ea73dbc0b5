// The component registry: its text form, its refusal of damaged files and of files others may
// write, its temporaries, and changes made by several processes at once.
#include "halvorin/runtime/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
using testing::errorRaisedBy;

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

  // The names in the registry's folder.
  std::vector<std::string> namesBeside() const {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(path_.parent_path())) {
      names.push_back(f.path().filename());
    }
    return names;
  }

  fs::path dir_, path_;
};

// A user and group nobody on the machine is.
constexpr uid_t kStranger = 54321;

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
  EXPECT_THAT(namesBeside(), ::testing::UnorderedElementsAre("registry", "registry.lock"));
}

TEST_F(RegistryTest, NeverWritesThroughALinkPlantedAsItsTemporary) {
  // Whoever can write the folder could once plant `registry.new.<pid>` for the next process
  // ids and have the update write into a file of their choice.
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "precious\n";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go = 0;
    ::close(ready[1]);
    int failed = ::read(ready[0], &go, 1) == 1 ? 0 : 2;
    try {
      registry.update([](RegistryEntries& e) { e["B"] = "2"; });
    } catch (...) {
      failed = 1;
    }
    ::_exit(failed);
  }
  ::close(ready[0]);
  fs::create_symlink(victim, path_.string() + ".new." + std::to_string(child));
  ASSERT_EQ(::write(ready[1], "g", 1), 1);
  ::close(ready[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contents(victim), "precious\n");
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_EQ(registry.read(), (RegistryEntries{{"A", "1"}, {"B", "2"}}));
}

TEST_F(RegistryTest, RemovesTemporariesAKilledUpdateLeft) {
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "precious\n";
  for (const char* stale : {"registry.new.4242", "registry.new.0123456789abcdef"}) {
    std::ofstream(path_.parent_path() / stale) << "halvorin-registry 1\n";
  }
  fs::create_symlink(victim, path_.string() + ".new.77");
  std::ofstream(path_.parent_path() / "registry.newer") << "not ours\n";
  registry.update([](RegistryEntries& e) { e["B"] = "2"; });
  EXPECT_THAT(namesBeside(),
              ::testing::UnorderedElementsAre("registry", "registry.lock", "registry.newer"));
  EXPECT_EQ(contents(victim), "precious\n");
}

TEST_F(RegistryTest, KeepsTheOwnerAndModeOfTheFile) {
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::lchown(path_.c_str(), static_cast<uid_t>(-1), kStranger), 0);
  }
  registry.update([](RegistryEntries& e) { e["B"] = "2"; });
  struct stat status {};
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(status.st_gid, kStranger);
  }
  EXPECT_EQ(registry.value("B"), "2");
}

TEST_F(RegistryTest, UpdatesALinkedRegistryWhereTheLinkLeads) {
  const fs::path target = dir_ / "elsewhere" / "real-registry";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "halvorin-registry 1\nend 0\n";
  fs::create_directories(path_.parent_path());
  fs::create_symlink("../elsewhere/real-registry", path_);
  const Registry registry(path_.string());
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  registry.update([](RegistryEntries& e) { e["B"] = "2"; });
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(contents(target), "halvorin-registry 1\nA = 1\nB = 2\nend 2\n");
  EXPECT_EQ(registry.value("A"), "1");

  fs::remove(target);  // a link that leads nowhere is refused, not made a file
  const auto error =
      errorRaisedBy([&] { registry.update([](RegistryEntries& e) { e["C"] = "3"; }); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), 76);
  EXPECT_THAT(error->what(), ::testing::HasSubstr("which does not exist"));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(RegistryTest, RefusesARegistryOthersMayWrite) {
  // Others who may write the registry, or a folder above it, could name a library of theirs
  // that the next creation by name loads.
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& file)> make;
    std::string expected;
    bool needsRoot;
  };
  const std::string folderName = (dir_ / "config").string();
  const Case cases[] = {
      {"a folder all may write",
       [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0777); },
       "its folder '" + folderName + "' may be written by others than its owner (mode 0777)",
       false},
      {"a folder its group may write",
       [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0775); },
       "its folder '" + folderName + "' may be written by others than its owner (mode 0775)",
       false},
      {"a file all may write",
       [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0666); },
       "it may be written by others than its owner (mode 0666)", false},
      {"a file of another user",
       [](const fs::path&, const fs::path& file) { (void)::lchown(file.c_str(), kStranger, 0); },
       "it belongs to user 54321, neither this user nor root", true},
      {"a folder of another user",
       [](const fs::path& folder, const fs::path&) {
         (void)::lchown(folder.c_str(), kStranger, 0);
       },
       "its folder '" + folderName + "' belongs to user 54321, neither this user nor root", true},
  };
  const Registry registry(path_.string());
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
    fs::remove_all(dir_);
    registry.update([](RegistryEntries& e) { e["A"] = "1"; });
    const std::string before = contents(path_);
    c.make(path_.parent_path(), path_);
    for (const bool writing : {false, true}) {
      const auto error = errorRaisedBy([&] {
        if (writing) {
          registry.update([](RegistryEntries& e) { e["B"] = "2"; });
        } else {
          (void)registry.read();
        }
      });
      ASSERT_TRUE(error) << c.what;
      EXPECT_EQ(error->number(), 70) << c.what;
      EXPECT_THAT(error->what(), ::testing::HasSubstr("the component registry '" + path_.string() +
                                                      "' is refused: " + c.expected))
          << c.what;
    }
    EXPECT_EQ(contents(path_), before) << c.what;
  }
}

TEST_F(RegistryTest, TakesASafeFileInAStickyFolderAllMayWrite) {
  // Like /tmp: nobody else can rename or remove what is ours there.
  const Registry registry(path_.string());
  fs::create_directories(path_.parent_path());
  ASSERT_EQ(::chmod(path_.parent_path().c_str(), 01777), 0);
  registry.update([](RegistryEntries& e) { e["A"] = "1"; });
  registry.update([](RegistryEntries& e) { e["B"] = "2"; });
  EXPECT_EQ(registry.read(), (RegistryEntries{{"A", "1"}, {"B", "2"}}));
}

TEST_F(RegistryTest, RefusesWhatCannotBeARegistryBeforeReadingIt) {
  // A FIFO would hold every reader up for ever, a device be read until memory runs out.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* expected;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "' is a FIFO, not a file"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "' is a character device, not a file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "' is a folder, not a file"},
      {"a file larger than any registry",
       [](const fs::path& p) {
         std::ofstream(p) << "halvorin-registry 1\n";
         fs::resize_file(p, 64 * 1024 * 1024 + 1);
       },
       "' is 67108865 bytes, larger than any registry (64 MB)"},
  };
  const Registry registry(path_.string());
  const bool lockBesideZero = fs::exists("/dev/zero.lock");
  const auto openFiles = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto openBefore = openFiles();
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(path_.parent_path());
    c.make(path_);
    for (const bool writing : {false, true}) {
      const auto error = errorRaisedBy([&] {
        if (writing) {
          registry.update([](RegistryEntries& e) { e["B"] = "2"; });
        } else {
          (void)registry.read();
        }
      });
      ASSERT_TRUE(error) << c.what;
      EXPECT_EQ(error->number(), 75) << c.what;
      EXPECT_THAT(error->what(),
                  ::testing::HasSubstr("the component registry '" + path_.string() + c.expected))
          << c.what;
    }
  }
  // Nor was anything made beside the device, or left open.
  EXPECT_EQ(fs::exists("/dev/zero.lock"), lockBesideZero);
  EXPECT_EQ(openFiles(), openBefore);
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
  EXPECT_EQ(
      errorNumberOf([&] { registry.update([](RegistryEntries& e) { e["bad\nkey"] = "2"; }); }), 5);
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
