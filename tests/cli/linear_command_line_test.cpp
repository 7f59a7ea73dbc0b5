// The commands of the symbologies the library draws from their encoders (upca, upce, isbn,
// gs1-128, sscc, itf14, and ean13 with --add-on) run as a user runs them.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_fixture.h"
#include "cli/decoded_png.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

// Each command draws, and --verify has zxing-cpp read the picture back as the symbol's text
// before anything is written.
TEST_F(CommandLine, DrawsTheEncodersSymbologiesAndReadsThemBack) {
  const char* const commands[] = {
      "upca --caption 03600029145",
      "upca --add-on 12 --caption 036000291452",
      "upce --caption --add-on 54321 0123456",
      "isbn --caption 978-3-16-148410-0",
      "isbn --add-on 51234 --caption 0-306-40615-2",
      "ean13 --add-on 12 --caption 400638133393",
      "gs1-128 --caption '(01)09521234543213(10)ABC123'",
      "sscc --caption 10614141000041239",
      "itf14 --caption 1540014128876",
      "itf14 --bearer bars 1540014128876",
      "upca --x-dim 0.33mm --printer-dpi 300 03600029145",
      "itf14 --x-dim 0.5mm --printer-dpi 203 --quiet-zone 12 --bar-height 0.5 1540014128876",
      "gs1-128 --format svg '[00]106141410000412393'",
  };
  for (const char* command : commands) {
    fs::remove(dir_ / "x.png");
    fs::remove(dir_ / "x.svg");
    const bool svg = std::string(command).find("--format svg") != std::string::npos;
    const CliResult r = run(std::string(command) + " --verify -o " + (svg ? "x.svg" : "x.png"));
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    if (!svg) {
      EXPECT_TRUE(isPng(readFile(dir_ / "x.png"))) << command;
    } else {
      EXPECT_NE(readFile(dir_ / "x.svg").find("<svg"), std::string::npos) << command;
    }
  }
}

TEST_F(CommandLine, RefusesWithTheLibrarysErrorOrAUsageError) {
  struct Case {
    const char* args;
    int status;
    const char* errHas;
  };
  const Case cases[] = {
      {"upca 036000291453", 1, "(UPC-A): Wrong Check Digit"},
      {"sscc 106141410000412391", 1, "10614141000041239 has check digit 3"},
      {"itf14 15400141288764", 1, "(ITF-14)"},
      {"gs1-128 '(99999)1'", 1, "(GS1-128)"},
      {"gs1-128 '(17)251332'", 1, "(GS1-128)"},
      {"upce 12345678901", 1, "(UPC-E)"},
      {"isbn 978-3-16-148410-1", 1, "(ISBN)"},
      {"upca --add-on 123 03600029145", 1, "(EAN-2/EAN-5)"},
      {"code128 --add-on 12 AB", 2, "unknown option '--add-on'"},
      {"upca --bearer bars 03600029145", 2, "unknown option '--bearer'"},
      {"itf14 --bearer box 1540014128876", 2, "--bearer needs frame or bars, not 'box'"},
      {"upce --late-bound 0123456", 2, "--late-bound calls a method of the component"},
      {"ean13 --add-on 12 --trace t.json 400638133393", 2, "no an add-on"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "x.png");
    const CliResult r = run(std::string(c.args) + " -o x.png");
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.args << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "x.png")) << c.args;
  }
}

TEST_F(CommandLine, BatchDrawsTheNewSymbologiesByTheirNames) {
  const CliResult r =
      run("batch -s itf14 --bearer bars --verify -o out -", "1540014128876\n0950110153000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out"));
  const CliResult upc = run("batch -s upca --add-on 12 --verify -o upc -", "03600029145\n");
  EXPECT_EQ(upc.status, 0) << upc.err;
  const CliResult wrong = run("batch -s upca --bearer bars -o w -", "03600029145\n");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--bearer is for itf14 only"), std::string::npos) << wrong.err;
}

}  // namespace
