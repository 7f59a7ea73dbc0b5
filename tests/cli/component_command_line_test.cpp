// The command line as a host of the component runtime: register, unregister, --late-bound,
// --version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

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
                registry_.string() +
                "'\n"
                "halvorin: hint: register the component first, with 'halvorin register'\n");
  EXPECT_FALSE(fs::exists(dir_ / "gone.png"));
}

TEST_F(ComponentCommandLine, SaysWhenThereWasNothingToUnregister) {
  const std::string notRegistered =
      "halvorin: Halvorin.quenBarcode was not registered in " + registry_.string() + "\n";
  CliResult r = run("unregister");  // no registry at all
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, notRegistered);
  ASSERT_EQ(run("register").status, 0);
  r = run("unregister");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "halvorin: unregistered Halvorin.quenBarcode from " + registry_.string() + "\n");
  r = run("unregister");  // a registry without our entries
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, notRegistered);
}

TEST_F(ComponentCommandLine, SaysWhyARegistrationFailed) {
  const std::string registry = registry_.string(), folder = registry_.parent_path().string();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string why;
  };
  const Case cases[] = {
      {"a folder all may write",
       [&] {
         fs::create_directories(folder);
         fs::permissions(folder, fs::perms::all);
       },
       "Permission denied: the component registry '" + registry + "' is refused: its folder '" +
           folder + "' may be written by others than its owner (mode 0777); it was left as it is"},
      {"a folder in place of the file", [&] { fs::create_directories(registry); },
       "Path/File access error: the component registry '" + registry +
           "' is a folder, not a file; it was not read"},
      {"a file in place of the folder", [&] { std::ofstream(folder) << "a file\n"; },
       "Path not found: cannot open the folder of the component registry '" + registry +
           "': Not a directory"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "config");
    c.make();
    for (const char* command : {"register", "unregister"}) {
      const CliResult r = run(command);
      EXPECT_EQ(r.status, 1) << c.what << ", " << command;
      EXPECT_EQ(r.err, "halvorin: could not " + std::string(command) + " Halvorin.quenBarcode in " +
                           registry + ": " + c.why + "\n")
          << c.what << ", " << command;
    }
  }
}

TEST_F(ComponentCommandLine, SaysWhyTheRegistryCouldNotBeWritten) {
  // The entry point answers only a status; the reason is what the user needs. Files may not
  // grow past 0 bytes here, so the registry can be read but not written.
  const std::string command = "cd '" + dir_.string() + "' && (trap '' XFSZ; ulimit -f 0; exec '" +
                              HALVORIN_CLI "' register) 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string err;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, "halvorin: could not register Halvorin.quenBarcode in " + registry_.string() +
                     ": Path/File access error: cannot write the component registry '" +
                     registry_.string() + "': File too large\n");
  EXPECT_FALSE(fs::exists(registry_));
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
