// The modules beside the library (PDF and EPS output, reading symbols back) are loaded from the
// library's own folder the first time they are needed: a copy of the library in a folder of its
// own, without them or with broken ones, still draws PNG and SVG, and fails clearly when asked
// for a document or a read-back. The loader's search path holds the real module folder, and the
// command runs inside it, so that neither is where the library looks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/cli_fixture.h"

namespace halvorin::testing {
namespace {

const fs::path kLibrary = HALVORIN_LIBRARY;
const fs::path kModules = kLibrary.parent_path() / "halvorin";

class LibraryModules : public CommandLine {
 protected:
  void SetUp() override {
    CommandLine::SetUp();
    fs::create_directories(dir_ / "lib" / "halvorin");
    fs::copy_file(kLibrary, dir_ / "lib" / kLibrarySoname);
  }

  // The command with the copy of the library, run in the real module folder.
  CliResult runWithCopy(const std::string& args) {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string command = "cd '" + kModules.string() + "' && LD_LIBRARY_PATH='" +
                                (dir_ / "lib").string() + ":" + kModules.string() + "' '" +
                                HALVORIN_CLI "' " + args + " </dev/null >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), readFile(out), readFile(err)};
  }

  std::string output(const std::string& name) const { return (dir_ / name).string(); }

  static constexpr const char* kLibrarySoname = "libhalvorin.so.1";
};

TEST_F(LibraryModules, PngAndSvgNeedNoModule) {
  const CliResult png = runWithCopy("code128 -o '" + output("x.png") + "' AB12345678cd");
  EXPECT_EQ(png.status, 0) << png.err;
  EXPECT_TRUE(isPng(readFile(dir_ / "x.png")));
  const CliResult svg = runWithCopy("code128 -o '" + output("x.svg") + "' AB12345678cd");
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(readFile(dir_ / "x.svg").find("<svg"), std::string::npos);
}

struct MissingCase {
  const char* name;
  const char* args;  // before -o OUTPUT and the text or the file of lines
  const char* output;
  bool batch;
  const char* module;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

// What is in the output: nothing when it is not there or is an empty folder.
bool holdsNothing(const fs::path& p) { return !fs::exists(p) || fs::is_empty(p); }

class MissingModule : public LibraryModules, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingModule, FailsClearlyAndWritesNothing) {
  const MissingCase& c = GetParam();
  std::ofstream(dir_ / "lines.txt") << "AB12345678cd\nHV000002\n";
  const std::string input = c.batch ? output("lines.txt") : "AB12345678cd";
  const CliResult r =
      runWithCopy(std::string(c.args) + " -o '" + output(c.output) + "' '" + input + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error -2147220991 (Halvorin): A Part of Halvorin Cannot Be Loaded"),
            std::string::npos)
      << r.err;
  // Which file, where it was looked for, and why.
  EXPECT_NE(r.err.find((dir_ / "lib" / "halvorin" / c.module).string() +
                       ", which cannot be loaded (cannot open shared object file"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(holdsNothing(dir_ / c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, MissingModule,
    ::testing::Values(
        MissingCase{"Pdf", "code128", "x.pdf", false, "halvorin-documents.so"},
        MissingCase{"Eps", "code128", "x.eps", false, "halvorin-documents.so"},
        MissingCase{"Verify", "code128 --verify", "x.png", false, "halvorin-read-back.so"},
        MissingCase{"BatchPdf", "batch --format pdf", "out", true, "halvorin-documents.so"},
        MissingCase{"BatchVerify", "batch --verify", "out", true, "halvorin-read-back.so"}),
    [](const ::testing::TestParamInfo<MissingCase>& test) { return std::string(test.param.name); });

TEST_F(LibraryModules, BrokenModulesAreNamed) {
  // Not a module at all, and a module of ours that is not the one looked for.
  std::ofstream(dir_ / "lib" / "halvorin" / "halvorin-documents.so") << "not a module\n";
  fs::copy_file(kModules / "halvorin-documents.so",
                dir_ / "lib" / "halvorin" / "halvorin-read-back.so");
  const CliResult pdf = runWithCopy("code128 -o '" + output("x.pdf") + "' AB12345678cd");
  EXPECT_EQ(pdf.status, 1);
  EXPECT_NE(pdf.err.find("halvorin-documents.so, which cannot be loaded ("), std::string::npos)
      << pdf.err;
  const CliResult verify =
      runWithCopy("code128 --verify -o '" + output("x.png") + "' AB12345678cd");
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE(verify.err.find("halvorin-read-back.so, which is not one of Halvorin's (it has no "
                            "halvorin_read_back_module): reinstall Halvorin"),
            std::string::npos)
      << verify.err;
  EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(LibraryModules, AModuleOfAnotherVersionIsNamed) {
  fs::copy_file(HALVORIN_OTHER_VERSION_MODULE, dir_ / "lib" / "halvorin" / "halvorin-read-back.so");
  const CliResult verify =
      runWithCopy("code128 --verify -o '" + output("x.png") + "' AB12345678cd");
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE(verify.err.find((dir_ / "lib" / "halvorin" / "halvorin-read-back.so").string() +
                            ", which is of another version of Halvorin: reinstall Halvorin"),
            std::string::npos)
      << verify.err;
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(LibraryModules, ModulesBesideTheCopyAreUsed) {
  fs::copy_file(kModules / "halvorin-documents.so",
                dir_ / "lib" / "halvorin" / "halvorin-documents.so");
  fs::copy_file(kModules / "halvorin-read-back.so",
                dir_ / "lib" / "halvorin" / "halvorin-read-back.so");
  const CliResult pdf = runWithCopy("code128 -o '" + output("x.pdf") + "' AB12345678cd");
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(readFile(dir_ / "x.pdf").rfind("%PDF-", 0), 0u);
  const CliResult verify =
      runWithCopy("code128 --verify -o '" + output("x.png") + "' AB12345678cd");
  EXPECT_EQ(verify.status, 0) << verify.err;
}

}  // namespace
}  // namespace halvorin::testing
