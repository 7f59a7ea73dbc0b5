// The careful file writer: where the bytes land (through links, in place on devices, beside
// the target under a short temporary name), what an old file keeps (its mode, its owner), what
// is refused before anything is written, and temporaries removed when a signal ends the process.
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"

namespace halvorin::picturebox {
namespace {

namespace fs = std::filesystem;
using testing::errorNumberOf;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halvorin-output-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

 public:  // for the set-up of the cases
  fs::path at(const std::string& name) const { return dir_ / name; }
  void put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    std::ofstream(at(name), std::ios::binary) << text;
    ::chmod(at(name).c_str(), mode);
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
  }
  // Every name under the folder, recursively, so a temporary left in a subfolder shows.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.push_back(entry.path().lexically_relative(dir_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool isTemporaryName(const std::string& name) {
    return name.size() == 11 && name.rfind(".hv", 0) == 0;
  }

  fs::path dir_;
};

TEST_F(OutputFileTest, WritesWhereThePathLeadsAndKeepsWhatAnOldFileHad) {
  struct Case {
    const char* what;
    std::function<void(OutputFileTest&)> setUp;
    const char* path;      // what is written to
    const char* lands;     // where the bytes must be afterwards
    mode_t mode;           // the file type and permission bits found there afterwards
    const char* link;      // a link that must still be there, or null
    const char* linkText;  // what it must still say
  };
  const Case cases[] = {
      {"a new file takes the umask", [](OutputFileTest&) {}, "new.png", "new.png", S_IFREG | 0640,
       nullptr, nullptr},
      {"a private file stays private", [](OutputFileTest& t) { t.put("old.png", "old", 0600); },
       "old.png", "old.png", S_IFREG | 0600, nullptr, nullptr},
      {"a group-writable file stays so", [](OutputFileTest& t) { t.put("old.png", "old", 0664); },
       "old.png", "old.png", S_IFREG | 0664, nullptr, nullptr},
      {"set-user-ID is dropped", [](OutputFileTest& t) { t.put("old.png", "old", 04755); },
       "old.png", "old.png", S_IFREG | 0755, nullptr, nullptr},
      {"a relative link into another folder",
       [](OutputFileTest& t) {
         fs::create_directory(t.at("a"));
         fs::create_directory(t.at("b"));
         t.put("b/target.png", "old", 0600);
         fs::create_symlink("../b/target.png", t.at("a/link.png"));
       },
       "a/link.png", "b/target.png", S_IFREG | 0600, "a/link.png", "../b/target.png"},
      {"a chain of links",
       [](OutputFileTest& t) {
         t.put("target.png", "old");
         fs::create_symlink("target.png", t.at("middle"));
         fs::create_symlink(t.at("middle"), t.at("first"));
       },
       "first", "target.png", S_IFREG | 0644, "middle", "target.png"},
      {"a dangling link creates its target",
       [](OutputFileTest& t) { fs::create_symlink("made.png", t.at("link.png")); }, "link.png",
       "made.png", S_IFREG | 0640, "link.png", "made.png"},
  };
  const mode_t savedMask = ::umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    c.setUp(*this);
    saveFile(at(c.path), std::string_view("new bytes"));
    EXPECT_EQ(contents(at(c.lands)), "new bytes");
    EXPECT_EQ(modeOf(at(c.lands)), c.mode);
    if (c.link) {
      EXPECT_EQ(fs::read_symlink(at(c.link)).string(), c.linkText);
    }
    for (const std::string& name : entries()) {
      EXPECT_FALSE(isTemporaryName(fs::path(name).filename())) << name;
    }
  }
  ::umask(savedMask);
}

TEST_F(OutputFileTest, WritesADeviceInPlace) {
  fs::create_symlink("/dev/null", at("null"));
  saveFile(at("null"), std::string_view("gone"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(fs::read_symlink(at("null")), "/dev/null");

  fs::create_symlink("/dev/full", at("full"));
  OutputFile full;
  EXPECT_EQ(errorNumberOf([&] { saveFile(at("full"), std::string_view("lost")); }), 61);
  full.open(at("full"));
  EXPECT_EQ(errorNumberOf([&] { full.write(std::string_view("lost")); }), 61);
  EXPECT_EQ(full.systemError(), ENOSPC);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(OutputFileTest, KeepsTheOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
  put("theirs.png", "old", 0640);
  ASSERT_EQ(::chown(at("theirs.png").c_str(), 4321, 4322), 0);
  saveFile(at("theirs.png"), std::string_view("new"));
  struct stat status {};
  ASSERT_EQ(::stat(at("theirs.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, RefusesBeforeWritingAnything) {
  struct Case {
    const char* what;
    std::function<void(OutputFileTest&)> setUp;
    const char* path;
    int error;
    int systemError;
  };
  const Case cases[] = {
      // Refused even for the superuser, whom the system would let write it.
      {"a read-only file", [](OutputFileTest& t) { t.put("old.png", "old", 0444); }, "old.png", 70,
       EACCES},
      {"a link to a read-only file",
       [](OutputFileTest& t) {
         t.put("old.png", "old", 0444);
         fs::create_symlink("old.png", t.at("link"));
       },
       "link", 70, EACCES},
      {"a missing folder", [](OutputFileTest&) {}, "missing/new.png", 76, ENOENT},
      {"a folder", [](OutputFileTest& t) { fs::create_directory(t.at("old.png")); }, "old.png", 75,
       EISDIR},
      {"a name ending in a slash", [](OutputFileTest&) {}, "new/", 75, EISDIR},
      {"a loop of links",
       [](OutputFileTest& t) {
         fs::create_symlink("b", t.at("a"));
         fs::create_symlink("a", t.at("b"));
       },
       "a", 75, ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    c.setUp(*this);
    const std::vector<std::string> before = entries();
    OutputFile file;
    EXPECT_EQ(errorNumberOf([&] { file.open(at(c.path)); }), c.error);
    EXPECT_EQ(file.systemError(), c.systemError);
    EXPECT_EQ(entries(), before);
    if (fs::is_regular_file(at("old.png"))) {
      EXPECT_EQ(contents(at("old.png")), "old");
    }
  }
}

TEST_F(OutputFileTest, ADroppedFileLeavesTheOldOneAndNoTemporary) {
  fs::create_directory(at("pictures"));
  put("pictures/label.png", "old");
  fs::create_symlink("pictures/label.png", at("link"));
  {
    OutputFile file;
    file.open(at("link"));
    file.write(std::string_view("half"));
    // The temporary sits beside the link's target, with a short name of its own.
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::directory_iterator(at("pictures"))) {
      if (entry.path().filename() != "label.png") temporaries.push_back(entry.path().filename());
    }
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_TRUE(isTemporaryName(temporaries[0])) << temporaries[0];
  }
  EXPECT_EQ(contents(at("pictures/label.png")), "old");
  EXPECT_EQ(entries(), (std::vector<std::string>{"link", "pictures", "pictures/label.png"}));
}

// A signal that ends the process removes the temporaries open at the time, then ends it by
// that signal.
TEST_F(OutputFileTest, ASignalRemovesTheTemporariesItInterrupts) {
  put("old.png", "old");
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    EXPECT_EXIT(
        {
          installTemporaryFileCleanup();
          OutputFile replacing;
          OutputFile creating;
          replacing.open(at("old.png"));
          replacing.write(std::string_view("half"));
          creating.open(at("new.png"));
          std::raise(signalNumber);
        },
        ::testing::KilledBySignal(signalNumber), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"old.png"});
    EXPECT_EQ(contents(at("old.png")), "old");
  }
}

// Whatever thread the signal lands on, and however many threads are making temporaries at the
// time, none is left: many threads replace their files over and over until the process is
// killed, now on the thread that sends the signal, now on one of the writers.
TEST_F(OutputFileTest, ASignalOnAnyThreadLeavesNoTemporary) {
  constexpr int kThreads = 16;
  for (int t = 0; t < kThreads; ++t) put("label" + std::to_string(t) + ".png", "old");
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const bool landsOnAWriter = round % 2 == 1;
    EXPECT_EXIT(
        {
          installTemporaryFileCleanup();
          std::atomic<int> written{0};
          for (int t = 0; t < kThreads; ++t) {
            std::thread([this, t, &written] {
              const std::string path = at("label" + std::to_string(t) + ".png");
              for (;;) {
                try {
                  saveFile(path, std::string_view("new"));
                } catch (const runtime::Error&) {
                  // a temporary removed under us by the clean-up: the process is ending
                }
                written.fetch_add(1);
              }
            }).detach();
          }
          while (written.load() < kThreads * 20) std::this_thread::yield();
          if (landsOnAWriter) {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
          }
          ::kill(::getpid(), SIGTERM);
          for (;;) ::pause();
        },
        ::testing::KilledBySignal(SIGTERM), "");
    for (const std::string& name : entries()) EXPECT_FALSE(isTemporaryName(name)) << name;
  }
}

// A child made by fork() while a file is being written has the parent's list of temporaries
// too: a signal that ends the child leaves the parent's temporary alone.
TEST_F(OutputFileTest, AChildsSignalLeavesItsParentsTemporaries) {
  put("old.png", "old");
  EXPECT_EXIT(
      {
        installTemporaryFileCleanup();
        OutputFile file;
        file.open(at("old.png"));
        file.write(std::string_view("new"));
        const pid_t child = ::fork();
        if (child == 0) {
          std::raise(SIGTERM);
          std::_Exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) std::_Exit(2);
        file.commit();
        std::exit(contents(at("old.png")) == "new" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"old.png"});
}

TEST_F(OutputFileTest, TheCleanupLeavesAnIgnoredSignalIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);  // as under nohup
        installTemporaryFileCleanup();
        saveFile(at("new.png"), std::string_view("kept"));
        std::raise(SIGHUP);
        std::exit(contents(at("new.png")) == "kept" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace halvorin::picturebox
