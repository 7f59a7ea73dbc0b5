// How much memory the command takes for inputs that are small on disk but ask for much: a text
// far longer than any symbol holds, a batch of large symbols on every core, and a limit the
// system sets. The peak is the child's own (getrusage), checked against a bound.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/cli_fixture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HALVORIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HALVORIN_SANITIZED 1
#endif
#endif

namespace {

using halvorin::testing::CommandLine;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

struct Measured {
  int status;
  std::string err;
  long peakKilobytes;  // the largest resident set of the command
};

class MemoryOfCommand : public CommandLine {
 protected:
  void SetUp() override {
#ifdef HALVORIN_SANITIZED
    GTEST_SKIP() << "a sanitizer's own memory would be measured";
#endif
    CommandLine::SetUp();
  }

  // Runs the command in its own process, with `limit` (a shell command such as "ulimit -v N")
  // before it.
  Measured measure(const std::string& args, const std::string& limit = ":") {
    const std::string command = "cd '" + dir_.string() + "' && " + limit +
                                " && exec '" HALVORIN_CLI "' " + args + " 2>'" +
                                (dir_ / "stderr").string() + "'";
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int raw = 0;
    struct rusage usage {};
    ::wait4(child, &raw, 0, &usage);
    return {WEXITSTATUS(raw), readFile(dir_ / "stderr"), usage.ru_maxrss};
  }
};

TEST_F(MemoryOfCommand, ATextLongerThanAnySymbolHoldsIsRefusedWhileRead) {
  {
    std::ofstream big(dir_ / "big.txt", std::ios::binary);
    const std::string block(1 << 20, '7');
    for (int i = 0; i < 32; ++i) big << block;
  }
  struct Case {
    std::string command;
    std::string says;
  };
  const Case cases[] = {
      {"ean13",
       "halvorin: error -2147220991 (EAN13): Should be 12 Digit Numbers\n"
       "halvorin: hint: EAN-13 takes its 12 data digits, or 13 with the check digit; "
       "the text has 33554432 characters\n"},
      {"code128", "halvorin: error 6 (Halvorin): Overflow\n"},
      {"code39", "halvorin: error 6 (Halvorin): Overflow\n"},
      {"pdf417", "halvorin: error 6 (Halvorin): Overflow\n"},
  };
  for (const Case& c : cases) {
    const Measured m = measure(c.command + " - <big.txt");
    EXPECT_EQ(m.status, 1) << c.command;
    EXPECT_EQ(m.err.rfind(c.says, 0), 0u) << c.command << ": " << m.err;
    // A copy of the text alone would be 32 MB, its conversion 64.
    EXPECT_LT(m.peakKilobytes, 24 * 1024) << c.command;
  }
  // A line of a batch is read the same way, and the other lines are drawn.
  {
    std::ofstream lines(dir_ / "lines.txt", std::ios::binary);
    lines << "12345\n" << readFile(dir_ / "big.txt") << "\n67890\n";
  }
  const Measured batch = measure("batch -o out lines.txt");
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.err.find("halvorin: line 2: error 6 (Halvorin): Overflow\n"), std::string::npos)
      << batch.err;
  EXPECT_TRUE(fs::exists(dir_ / "out/1.png"));
  EXPECT_TRUE(fs::exists(dir_ / "out/3.png"));
  EXPECT_LT(batch.peakKilobytes, 24 * 1024);
}

TEST_F(MemoryOfCommand, BatchOfLargeSymbolsSharesOneBudgetOnAllItsThreads) {
  // Each of these is a picture of 244 million pixels whose caption alone is 6,700 distinct rows:
  // one draw holds about 390 MB, six at once would hold 2.3 GB.
  std::string lines;
  for (int i = 0; i < 6; ++i) lines += "C#O\n";
  std::ofstream(dir_ / "large.txt") << lines;
  const Measured m =
      measure("batch --scale 1 --caption --font-size 28 --dpi 14400 --jobs 6 -o out large.txt");
  ASSERT_EQ(m.status, 0) << m.err;
  EXPECT_TRUE(fs::exists(dir_ / "out/6.png"));
  // The budget of 1 GiB, and the one draw allowed over it.
  EXPECT_LT(m.peakKilobytes, 2L * 1024 * 1024) << m.err;
}

TEST_F(MemoryOfCommand, AFailureToAllocateIsTheRuntimesOutOfMemoryError) {
  // The symbol needs about 390 MB (its caption's rows), twice what the process may map.
  const Measured one =
      measure("code128 --scale 1 --caption --font-size 28 --dpi 14400 -o one.png 'C#O'",
              "ulimit -v 200000");
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err, "halvorin: error 7 (Halvorin): Out of memory\n");
  EXPECT_FALSE(fs::exists(dir_ / "one.png"));
  std::ofstream(dir_ / "t.txt") << "AB\nC#O\n";
  const Measured batch = measure(
      "batch --scale 1 --caption --font-size 28 --dpi 14400 -o out t.txt", "ulimit -v 200000");
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.err.find("halvorin: line 1: error 7 (Halvorin): Out of memory\n"),
            std::string::npos)
      << batch.err;
}

}  // namespace
