// Sizing by X-dimension on the command line: what the user is told (the physical size, the
// module in dots and millimetres, EAN's magnification), the warnings when the module leaves the
// symbology's range, and the refusals, each a command line with its exit status and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_fixture.h"

namespace halvorin::testing {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* args;
  int status;
  const char* err;
};

const Case kCases[] = {
    {"ean13 --caption --x-dim 0.33mm -o e.png 4006381333931", 0,
     "halvorin: wrote e.png: 38.27 x 28.87 mm at 300 dpi, X = 4 dots = 0.339 mm (102.6 %)\n"},
    {"ean13 --x-dim 13mil --printer-dpi 203 -o e.png 400638133393", 0,
     "halvorin: wrote e.png: 42.42 x 29.40 mm at 203 dpi, X = 3 dots = 0.375 mm (113.7 %)\n"},
    {"code128 --x-dim 0.013in --printer-dpi 600 --bar-height 15mm -o e.png AB", 0,
     "halvorin: wrote e.png: 26.08 x 16.34 mm at 600 dpi, X = 8 dots = 0.339 mm\n"},
    {"pdf417 --x-dim 0.5mm --printer-dpi 600 -o e.png hello", 0,
     "halvorin: wrote e.png: 45.72 x 26.42 mm at 600 dpi, X = 12 dots = 0.508 mm\n"},
    // Outside the range: drawn, with a warning.
    {"ean8 --x-dim 0.25mm --printer-dpi 203 -o e.png 9638507", 0,
     "halvorin: warning: EAN-8 permits 80 % to 200 % of 0.330 mm (0.264 to 0.660 mm): X = 2 dots "
     "= 0.250 mm at 203 dpi is 75.8 %\n"
     "halvorin: wrote e.png: 20.27 x 19.52 mm at 203 dpi, X = 2 dots = 0.250 mm (75.8 %)\n"},
    {"ean13 --x-dim 0.7mm -o e.png 400638133393", 0,
     "halvorin: warning: EAN-13 permits 80 % to 200 % of 0.330 mm (0.264 to 0.660 mm): X = 8 "
     "dots = 0.677 mm at 300 dpi is 205.3 %\n"
     "halvorin: wrote e.png: 76.54 x 53.00 mm at 300 dpi, X = 8 dots = 0.677 mm (205.3 %)\n"},
    {"code39 --x-dim 0.15mm -o e.png AB", 0,
     "halvorin: warning: X = 2 dots = 0.169 mm at 300 dpi is below 0.191 mm (7.5 mil), the "
     "smallest module general-purpose scanners are specified for\n"
     "halvorin: wrote e.png: 12.02 x 26.08 mm at 300 dpi, X = 2 dots = 0.169 mm\n"},
    // Refused.
    {"code39 --x-dim 0.05mm -o e.png AB", 1,
     "halvorin: error 5 (Halvorin): Invalid procedure call\n"
     "halvorin: hint: an X-dimension of 0.05 mm is 0.59 dots at 300 dpi: a module needs at least "
     "one dot (0.085 mm)\n"},
    {"code128 --x-dim 2in -o e.png AB", 1,
     "halvorin: error 5 (Halvorin): Invalid procedure call\n"
     "halvorin: hint: an X-dimension of 50.8 mm is 600 dots at 300 dpi: at most 32 dots\n"},
    {"code39 --x-dim 0.33 -o e.png AB", 2,
     "halvorin: --x-dim needs a unit: '0.33mm', '0.33mil' or '0.33in'\n"
     "Try 'halvorin code39 --help'.\n"},
    {"code39 --x-dim 0.33furlong -o e.png AB", 2,
     "halvorin: --x-dim: unknown unit 'furlong' in '0.33furlong' (mm, cm, in, mil or pt)\n"
     "Try 'halvorin code39 --help'.\n"},
    {"code39 --x-dim 0.33mm --dpi 300 -o e.png AB", 2,
     "halvorin: --x-dim sets the resolution and the scale: give --printer-dpi instead of --dpi\n"
     "Try 'halvorin code39 --help'.\n"},
    {"code39 --printer-dpi 203 -o e.png AB", 2,
     "halvorin: --printer-dpi goes with --x-dim\nTry 'halvorin code39 --help'.\n"},
    {"code39 --x-dim 0.33mm --printer-dpi 0 -o e.png AB", 2,
     "halvorin: --printer-dpi must lie between 1 and 14400\nTry 'halvorin code39 --help'.\n"},
    // The caption's font.
    {"code128 --caption --font NoSuchFamily -o e.png AB", 1,
     "halvorin: error 5 (Halvorin): Invalid procedure call\n"
     "halvorin: hint: no font of the family \"NoSuchFamily\" is installed\n"},
    {"code128 --caption --font-size 0 -o e.png AB", 2,
     "halvorin: --font-size must lie above 0 and at most 1000 points\n"
     "Try 'halvorin code128 --help'.\n"},
};

class PrintSizes : public CommandLine, public ::testing::WithParamInterface<Case> {};

TEST_P(PrintSizes, SayWhatWasDrawnOrWhyNot) {
  const Case& c = GetParam();
  const CliResult r = run(c.args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(fs::exists(dir_ / "e.png"), c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PrintSizes, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return "Line" + std::to_string(test.index); });

}  // namespace
}  // namespace halvorin::testing
