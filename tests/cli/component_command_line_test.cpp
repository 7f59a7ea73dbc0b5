// The command line as a host of the component runtime: register, unregister, --late-bound,
// --version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/cli_fixture.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

class ComponentCommandLine : public halvorin::testing::CommandLine {
 protected:
  void SetUp() override {
    CommandLine::SetUp();
    registry_ = dir_ / "config" / "registry";
    ::setenv("HALVORIN_REGISTRY", registry_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("HALVORIN_REGISTRY");
    CommandLine::TearDown();
  }
  fs::path registry_;
};

TEST_F(ComponentCommandLine, DrawsThroughTheRegistryExactlyAsWhenLinked) {
  CliResult r = run("register");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err,
              ::testing::HasSubstr("registered Halvorin.quenBarcode in " + registry_.string()));
  EXPECT_THAT(readFile(registry_), ::testing::HasSubstr("Halvorin.quenBarcode/CLSID = {"));
  EXPECT_EQ(run("register").status, 0);  // idempotent

  struct Case {
    const char* command;
    const char* rest;
  };
  for (const Case c : {Case{"code128", "--caption --dpi 144 AB12cd"}, Case{"pdf417", "Halvorin"},
                       Case{"ean13", "--caption 400638133393"}}) {
    const std::string command = c.command, rest = c.rest;
    r = run(command + " --trace direct.jsonl -o direct.png " + rest);
    ASSERT_EQ(r.status, 0) << command << r.err;
    r = run("--late-bound " + command + " --trace late.jsonl -o late.png " + rest);
    ASSERT_EQ(r.status, 0) << command << r.err;
    EXPECT_EQ(readFile(dir_ / "late.jsonl"), readFile(dir_ / "direct.jsonl")) << command;
    EXPECT_EQ(readFile(dir_ / "late.png"), readFile(dir_ / "direct.png")) << command;
    EXPECT_THAT(readFile(dir_ / "late.jsonl"), ::testing::HasSubstr("TwipsPerPixel")) << command;
  }

  r = run("unregister");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(registry_), "halvorin-registry 1\nend 0\n");
  r = run("code128 --late-bound -o gone.png AB");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "halvorin: error 429 (Halvorin): Cannot create the object 'Halvorin.quenBarcode': it "
            "is not registered in '" +
                registry_.string() + "'\n");
  EXPECT_FALSE(fs::exists(dir_ / "gone.png"));
}

TEST_F(ComponentCommandLine, RefusesADamagedRegistryAndLeavesItAlone) {
  fs::create_directories(registry_.parent_path());
  const std::string damaged = "halvorin-registry 1\nSomeone.Else/CLSID = {1}\n";  // cut short
  std::ofstream(registry_, std::ios::binary) << damaged;
  for (const char* command : {"register", "unregister"}) {
    const CliResult r = run(command);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_THAT(r.err, ::testing::HasSubstr("is damaged at line 3")) << command;
    EXPECT_EQ(readFile(registry_), damaged) << command;
  }
}

TEST_F(ComponentCommandLine, PrintsTheLibrarysVersion) {
  const CliResult r = run("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "halvorin 1.00.0002\n");
}

}  // namespace
