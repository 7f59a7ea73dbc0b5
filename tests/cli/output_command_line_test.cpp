// Where the command's output goes when the place is unusual or the writing fails: a full
// device, a closed standard output, links, device nodes, private and read-only files, the
// longest names, a failed draw with a trace, and a kill in the middle of writing. Each case
// shows its exit status, its messages and what is on disk afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "cli/cli_fixture.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

// What "Hello" and "Hi" draw as, in the messages.
constexpr const char* kHelloSize = " (220 x 200 pixels)\n";
constexpr const char* kHiSize = " (154 x 200 pixels)\n";

// The files in the folder besides the fixture's own, hidden ones (temporaries) included.
std::set<std::string> filesMade(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name != "stdin" && name != "stdout" && name != "stderr") names.insert(name);
  }
  return names;
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

void put(const fs::path& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

struct OutputCase {
  std::string name;
  // Prepares the folder; false when the case cannot run here (it needs the superuser).
  std::function<bool(const fs::path&)> setUp;
  std::string args;
  std::string input;
  std::string redirect;  // where standard output goes; empty for the file the fixture reads
  int status;
  std::string err;
  std::function<void(const fs::path&, const CliResult&)> onDisk;
};

std::ostream& operator<<(std::ostream& out, const OutputCase& c) { return out << c.name; }

bool nothing(const fs::path&) { return true; }

const std::string kStandardOutputFull =
    "halvorin: error 57 (Halvorin): Device I/O error\n"
    "halvorin: hint: could not write standard output: No space left on device\n";
const std::string kStandardOutputClosed =
    "halvorin: error 57 (Halvorin): Device I/O error\n"
    "halvorin: hint: could not write standard output: Bad file descriptor\n";
const std::string kRefusedText =
    "halvorin: error 9 (Halvorin): Subscript out of range\n"
    "halvorin: hint: character U+000A at position 3 is not in the Code 128 character set "
    "(printable ASCII, from space to '~')\n";

void madeNothing(const fs::path& dir, const CliResult&) {
  EXPECT_EQ(filesMade(dir), std::set<std::string>{});
}

std::vector<OutputCase> outputCases() {
  const std::string name240 = std::string(236, 'a') + ".png";
  const std::string name255 = std::string(251, 'b') + ".png";
  return {
      {"PngOnAFullDevice", nothing, "code128 -o - Hello", "", ">/dev/full", 1, kStandardOutputFull,
       madeNothing},
      {"PngOnAClosedStandardOutput", nothing, "code128 -o - Hello", "", ">&-", 1,
       kStandardOutputClosed, madeNothing},
      // The trace fails before the picture is written.
      {"TraceOnAFullDevice", nothing, "code128 --trace /dev/full -o x.png Hello", "", "", 1,
       "halvorin: error 61 (Halvorin): Disk full\n"
       "halvorin: hint: could not write '/dev/full': No space left on device\n",
       madeNothing},
      // The picture was ready under a temporary name, and is dropped with it.
      {"TraceOnAClosedStandardOutput", nothing, "code128 --trace - -o x.png Hello", "", ">&-", 1,
       kStandardOutputClosed, madeNothing},
      {"PngThroughALink",
       [](const fs::path& dir) {
         put(dir / "target.png", "old", 0644);
         fs::create_symlink("target.png", dir / "link.png");
         return true;
       },
       "code128 -o link.png Hello", "", "", 0, std::string("halvorin: wrote link.png") + kHelloSize,
       [](const fs::path& dir, const CliResult&) {
         EXPECT_EQ(fs::read_symlink(dir / "link.png"), "target.png");
         EXPECT_TRUE(isPng(readFile(dir / "target.png")));
         EXPECT_EQ(filesMade(dir), (std::set<std::string>{"link.png", "target.png"}));
       }},
      {"PngThroughADanglingLink",
       [](const fs::path& dir) {
         fs::create_symlink("new.png", dir / "link.png");
         return true;
       },
       "code128 -o link.png Hello", "", "", 0, std::string("halvorin: wrote link.png") + kHelloSize,
       [](const fs::path& dir, const CliResult&) {
         EXPECT_EQ(fs::read_symlink(dir / "link.png"), "new.png");
         EXPECT_TRUE(isPng(readFile(dir / "new.png")));
         EXPECT_EQ(filesMade(dir), (std::set<std::string>{"link.png", "new.png"}));
       }},
      {"PngThroughALinkToADevice",
       [](const fs::path& dir) {
         fs::create_symlink("/dev/null", dir / "null");
         return true;
       },
       "code128 -o null Hello", "", "", 0, std::string("halvorin: wrote null") + kHelloSize,
       [](const fs::path& dir, const CliResult&) {
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
         EXPECT_EQ(fs::read_symlink(dir / "null"), "/dev/null");
         EXPECT_EQ(filesMade(dir), std::set<std::string>{"null"});
       }},
      {"PngOnADeviceNode",
       [](const fs::path& dir) {
         return ::geteuid() == 0 && ::mknod((dir / "node").c_str(), S_IFCHR | 0666,
                                            makedev(1, 3)) == 0;  // what /dev/null is
       },
       "code128 -o node Hello", "", "", 0, std::string("halvorin: wrote node") + kHelloSize,
       [](const fs::path& dir, const CliResult&) {
         struct stat status {};
         ASSERT_EQ(::lstat((dir / "node").c_str(), &status), 0);
         EXPECT_TRUE(S_ISCHR(status.st_mode));
         EXPECT_EQ(status.st_rdev, makedev(1, 3));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{"node"});
       }},
      {"PngOnDevStdout", nothing, "code128 -o /dev/stdout Hello", "", "", 0,
       std::string("halvorin: wrote /dev/stdout") + kHelloSize,
       [](const fs::path& dir, const CliResult& r) {
         EXPECT_TRUE(isPng(r.out));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{});
       }},
      {"PngOverAPrivateFile",
       [](const fs::path& dir) {
         put(dir / "old.png", "old", 0600);
         return true;
       },
       "code128 -o old.png Hello", "", "", 0, std::string("halvorin: wrote old.png") + kHelloSize,
       [](const fs::path& dir, const CliResult&) {
         EXPECT_EQ(modeOf(dir / "old.png"), S_IFREG | 0600);
         EXPECT_TRUE(isPng(readFile(dir / "old.png")));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{"old.png"});
       }},
      // Refused even for the superuser, whom the system would let write it.
      {"PngOverAReadOnlyFile",
       [](const fs::path& dir) {
         put(dir / "old.png", "old", 0444);
         return true;
       },
       "code128 -o old.png Hello", "", "", 1,
       "halvorin: error 70 (Halvorin): Permission denied\n"
       "halvorin: hint: could not write 'old.png': Permission denied\n",
       [](const fs::path& dir, const CliResult&) {
         EXPECT_EQ(modeOf(dir / "old.png"), S_IFREG | 0444);
         EXPECT_EQ(readFile(dir / "old.png"), "old");
         EXPECT_EQ(filesMade(dir), std::set<std::string>{"old.png"});
       }},
      {"PngWithA240CharacterName", nothing, "code128 -o " + name240 + " Hi", "", "", 0,
       "halvorin: wrote " + name240 + kHiSize,
       [name240](const fs::path& dir, const CliResult&) {
         EXPECT_TRUE(isPng(readFile(dir / name240)));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{name240});
       }},
      {"PngWithTheLongestName", nothing, "code128 -o " + name255 + " Hi", "", "", 0,
       "halvorin: wrote " + name255 + kHiSize,
       [name255](const fs::path& dir, const CliResult&) {
         EXPECT_TRUE(isPng(readFile(dir / name255)));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{name255});
       }},
      {"TraceKeptWhenTheDrawFails",
       [](const fs::path& dir) {
         put(dir / "old.json", "old trace\n", 0644);
         return true;
       },
       "code128 --trace old.json -o x.png -", "AB\n", "", 1, kRefusedText,
       [](const fs::path& dir, const CliResult&) {
         EXPECT_EQ(readFile(dir / "old.json"), "old trace\n");
         EXPECT_EQ(filesMade(dir), std::set<std::string>{"old.json"});
       }},
      // Standard output has no old trace to keep: it gets the operations up to the failure.
      {"TraceOnStandardOutputWhenTheDrawFails", nothing, "code128 --trace - -o x.png -", "AB\n", "",
       1, kRefusedText,
       [](const fs::path& dir, const CliResult& r) {
         EXPECT_THAT(r.out, ::testing::StartsWith(R"({"object":"surface","op":"putref")"));
         EXPECT_EQ(r.out.back(), '\n');
         EXPECT_EQ(filesMade(dir), std::set<std::string>{});
       }},
  };
}

class OutputCommandLine : public CommandLine, public ::testing::WithParamInterface<OutputCase> {
 protected:
  // As `run`, with standard output sent where `redirect` says.
  CliResult runRedirected(const std::string& args, const std::string& input,
                          const std::string& redirect) {
    if (redirect.empty()) return run(args, input);
    const fs::path in = dir_ / "stdin", err = dir_ / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "cd '" + dir_.string() + "' && '" HALVORIN_CLI "' " + args + " <'" +
                                in.string() + "' " + redirect + " 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), "", readFile(err)};
  }
};

TEST_P(OutputCommandLine, WritesOrFailsAndSaysSo) {
  const OutputCase& c = GetParam();
  if (!c.setUp(dir_)) GTEST_SKIP() << "needs the superuser";
  const CliResult r = runRedirected(c.args, c.input, c.redirect);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  c.onDisk(dir_, r);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputCommandLine, ::testing::ValuesIn(outputCases()),
                         [](const auto& test) { return test.param.name; });

// Killed while it waits to write a FIFO that nobody reads, the command has the trace ready
// under a temporary name: the signal removes it, keeps the old trace, and still ends the command.
TEST_F(CommandLine, ATerminatedCommandLeavesNoTemporary) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  put(dir_ / "t.json", "old trace\n", 0644);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir_.c_str()) == 0) {
      ::execl(HALVORIN_CLI, "halvorin", "code128", "--trace", "t.json", "-o", "fifo", "Hello",
              static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  auto temporaryExists = [&] {
    for (const std::string& name : filesMade(dir_)) {
      if (name.rfind(".hv", 0) == 0) return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!temporaryExists() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool sawTemporary = temporaryExists();
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(sawTemporary);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(filesMade(dir_), (std::set<std::string>{"fifo", "t.json"}));
  EXPECT_EQ(readFile(dir_ / "t.json"), "old trace\n");
}

}  // namespace
