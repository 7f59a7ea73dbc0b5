// What a user meets: the format picked by the file's name, nothing written when a call fails
// (or does not read back), and the messages that say why, each a command line with its exit
// status, its standard error and what is on disk afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "cli/cli_fixture.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

std::set<std::string> filesMade(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name != "stdin" && name != "stdout" && name != "stderr" && name != "fonts.conf") {
      names.insert(name);
    }
  }
  return names;
}

bool isSvg(const std::string& bytes) {
  return bytes.rfind("<?xml", 0) == 0 && bytes.find("<svg ") != std::string::npos;
}

struct MessageCase {
  std::string name;
  std::string environment;  // put before the command, as VAR=value; "@" is the test's folder
  std::string args;
  std::string input;
  int status;
  std::vector<std::string> err;  // the lines of standard error, each a part of its line
  std::function<void(const fs::path&, const CliResult&)> after;
};

std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name; }

const auto nothingMade = [](const fs::path& dir, const CliResult&) {
  EXPECT_EQ(filesMade(dir), std::set<std::string>{});
};
const auto oldFileKept = [](const fs::path& dir, const CliResult&) {
  EXPECT_EQ(readFile(dir / "old.png"), "old");
  EXPECT_EQ(filesMade(dir), std::set<std::string>{"old.png"});
};
std::function<void(const fs::path&, const CliResult&)> made(const std::string& file,
                                                            bool (*format)(const std::string&)) {
  return [file, format](const fs::path& dir, const CliResult&) {
    EXPECT_TRUE(format(readFile(dir / file)));
    EXPECT_EQ(filesMade(dir), (std::set<std::string>{file}));
  };
}

const std::string kTry = "Try 'halvorin code128 --help'.";

std::vector<MessageCase> messageCases() {
  return {
      {"SvgByItsName",
       "",
       "code128 -o label.svg AB",
       "",
       0,
       {"halvorin: wrote label.svg (154 x 200 pixels)"},
       made("label.svg", isSvg)},
      {"PngByItsNameInAnyCase",
       "",
       "code128 -o LABEL.PNG AB",
       "",
       0,
       {"halvorin: wrote LABEL.PNG"},
       made("LABEL.PNG", isPng)},
      {"SvgOnStandardOutput",
       "",
       "code128 --format svg -o - AB",
       "",
       0,
       {"halvorin: wrote standard output"},
       [](const fs::path& dir, const CliResult& r) {
         EXPECT_TRUE(isSvg(r.out));
         EXPECT_EQ(filesMade(dir), std::set<std::string>{});
       }},
      {"DefaultNameForTheFormat",
       "",
       "ean8 --format svg 9638507",
       "",
       0,
       {"halvorin: wrote ean8.svg"},
       made("ean8.svg", isSvg)},
      {"AnotherExtension",
       "",
       "code128 -o label.jpg AB",
       "",
       2,
       {"halvorin: cannot write 'label.jpg': the supported formats are .png, .svg, .pdf and .eps",
        kTry},
       nothingMade},
      {"ANameAndAFormatThatDisagree",
       "",
       "code128 -o label.png --format svg AB",
       "",
       2,
       {"halvorin: 'label.png' names a .png file, but --format asks for svg", kTry},
       nothingMade},
      {"JoinedValues",
       "",
       "code128 --dpi=144 --scale=1 -olabel.png AB",
       "",
       0,
       {"halvorin: wrote label.png"},
       made("label.png", isPng)},
      {"AResolutionThatIsNoNumber",
       "",
       "code128 --dpi abc X",
       "",
       2,
       {"halvorin: --dpi needs a number, not 'abc'", kTry},
       nothingMade},
      {"AMistypedOption",
       "",
       "code128 --captoin AB",
       "",
       2,
       {"halvorin: unknown option '--captoin' for code128; did you mean '--caption'?", kTry},
       nothingMade},
      {"ACharacterOutsideTheSet",
       "",
       "code128 -o x.png 'Caf\xC3\xA9'",
       "",
       1,
       {"halvorin: error 9 (Halvorin): Subscript out of range",
        "halvorin: hint: character '\xC3\xA9' (U+00E9) at position 4 is not in the Code 128 "
        "character set (printable ASCII, from space to '~')"},
       nothingMade},
      {"AFailedDrawKeepsTheOldFile",
       "",
       "code39 -o old.png lower",
       "",
       1,
       {"halvorin: error -2147220991 (Bar 39): An Invalid Character Found in Bar Text",
        "halvorin: hint: character 'l' (U+006C) at position 1"},
       oldFileKept},
      {"ASymbolThatDoesNotReadBackKeepsTheOldFile",
       "",
       "code128 --verify -o old.png ''",
       "",
       1,
       {"halvorin: error -2147220991 (Halvorin): The Symbol Does Not Read Back",
        "halvorin: hint: zxing-cpp reads nothing in it"},
       oldFileKept},
      {"ASymbolThatReadsBack",
       "",
       "ean13 --verify --caption -o e.png 400638133393",
       "",
       0,
       {"halvorin: wrote e.png"},
       made("e.png", isPng)},
      {"AnEmptyTextIsDrawnWithAWarning",
       "",
       "code128 -o x.png ''",
       "",
       0,
       {"halvorin: warning: the text is empty: the symbol holds no data, and scanners do not "
        "read it",
        "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"ABarHeightOfNothingIsDrawnWithAWarning",
       "",
       "code39 --bar-height 0 -o x.png AB",
       "",
       0,
       {"halvorin: warning: the bar height leaves the bars no height", "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"CharactersOutsideTheCodePage",
       "",
       "pdf417 --encoding codepage -o x.png '\xCE\xA9 and \xCE\xB1'",
       "",
       0,
       {"halvorin: warning: 2 characters outside code page 1252 drawn as '?': '\xCE\xA9' (U+03A9) "
        "at position 1, '\xCE\xB1' (U+03B1) at position 7",
        "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"CharactersOutsideTheCodePageWhenStrict",
       "",
       "pdf417 --encoding codepage --strict -o x.png '\xCE\xA9'",
       "",
       1,
       {"halvorin: error -2147220991 (PDF417): Character Outside the Code Page",
        "halvorin: hint: PDF417 holds code page 1252 characters; '\xCE\xA9' (U+03A9) at position 1 "
        "is not among them"},
       nothingMade},
      {"Pdf417Verbose",
       "",
       "pdf417 --verbose --verify -o x.png '\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82'",
       "",
       0,
       {"halvorin: wrote x.png",
        "halvorin: PDF417 level 2, 1 column, 21 rows, 21 codewords (12 of data), ECI 000026"},
       made("x.png", isPng)},
      {"Pdf417LevelLowered",
       "",
       "pdf417 --ecc 8 -o x.png -",
       std::string(1000, 'a'),
       0,
       {"halvorin: warning: the error correction level was lowered to 7 (from the 8 asked) so "
        "that the data fits in 15 columns",
        "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"Pdf417TooMuchForTheColumns",
       "",
       "pdf417 --ecc 8 --columns 1 -o x.png -",
       std::string(600, 'A'),
       1,
       {"halvorin: error -2147220991 (PDF417): Too much data for 1 columns: they hold at most 90 "
        "codewords"},
       nothingMade},
      {"Pdf417UnknownEncoding",
       "",
       "pdf417 --encoding latin1 -o x.png x",
       "",
       2,
       {"halvorin: --encoding needs auto, utf8 or codepage, not 'latin1'",
        "Try 'halvorin pdf417 --help'."},
       nothingMade},
      {"Pdf417OptionsInABatchOfAnotherSymbology",
       "",
       "batch --rows 5 -o out -",
       "x\n",
       2,
       {"halvorin: --rows is for pdf417 only", "Try 'halvorin batch --help'."},
       nothingMade},
      {"Pdf417LateBoundTakesTheComponentsChoice",
       "",
       "pdf417 --late-bound --columns 3 -o x.png x",
       "",
       2,
       {"halvorin: --columns is not for --late-bound: the component's pdf417 method chooses it",
        "Try 'halvorin pdf417 --help'."},
       nothingMade},
      {"Pdf417LateBoundTakesTheCodePage",
       "",
       "pdf417 --late-bound --encoding utf8 -o x.png x",
       "",
       2,
       {"halvorin: --late-bound calls the component's pdf417 method, which takes the text in its "
        "code page: --encoding codepage only",
        "Try 'halvorin pdf417 --help'."},
       nothingMade},
      {"ATextTooLongForTheSymbology",
       "",
       "pdf417 -o x.png -",
       std::string(2000, 'x'),
       1,
       {"halvorin: error -2147220991 (PDF417): Bar Text Too Long for a PDF417 Symbol",
        "halvorin: hint: the text is too long for PDF417"},
       nothingMade},
      {"AMissingCaptionFont",
       "FONTCONFIG_FILE=@/fonts.conf",
       "code128 --caption -o x.png AB",
       "",
       1,
       {"halvorin: error 380 (Halvorin): Invalid property value",
        "halvorin: hint: the caption font \"DejaVu Sans\" is not installed (Debian: "
        "fonts-dejavu-core)"},
       nothingMade},
      {"ANegativeBarHeight",
       "",
       "code128 --bar-height -1 -o x.png AB",
       "",
       1,
       {"halvorin: error 380 (Halvorin): Invalid property value",
        "halvorin: hint: the bar height must not be negative"},
       nothingMade},
      // Each of these once reported success, or said too little, while the result was wrong.
      {"ATraceAndAPictureInOneFile",
       "",
       "code128 --trace t.png -o t.png AB",
       "",
       2,
       {"halvorin: the trace and the picture cannot both go to 't.png'", kTry},
       nothingMade},
      {"AnUnregisterWithNothingRegistered",
       "HALVORIN_REGISTRY=@/registry",
       "unregister",
       "",
       0,
       {"halvorin: Halvorin.quenBarcode was not registered in "},
       [](const fs::path& dir, const CliResult&) { EXPECT_FALSE(fs::exists(dir / "registry")); }},
      {"ALateBoundDrawBeforeAnyRegister",
       "HALVORIN_REGISTRY=@/registry",
       "code128 --late-bound -o x.png AB",
       "",
       1,
       {"halvorin: error 429 (Halvorin): Cannot create the object 'Halvorin.quenBarcode'",
        "halvorin: hint: register the component first, with 'halvorin register'"},
       [](const fs::path& dir, const CliResult&) { EXPECT_FALSE(fs::exists(dir / "x.png")); }},
      {"BarsTooShortForAnyScanLine",
       "",
       "code128 --bar-height 0.006 --dpi 168 -o x.png AB",
       "",
       0,
       {"halvorin: warning: the bars are 2 device pixels", "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"PDF417RowsBelowADevicePixel",
       "",
       "pdf417 --dpi 3 -o x.png AB",
       "",
       0,
       {"halvorin: warning: at 3 dpi the symbol's rows come out less than a device pixel high",
        "halvorin: wrote x.png"},
       made("x.png", isPng)},
      {"ACaptionThatCannotBeWhole",
       "",
       "code128 --caption --font-size 8 --dpi 14400 -o x.png ABCD",
       "",
       1,
       {"halvorin: error 7 (Halvorin): Out of memory",
        "halvorin: hint: the caption does not fit whole in the picture box at 14400 dpi"},
       nothingMade},
      {"APDF417AtAPrinterResolutionReadsBack",
       "",
       "pdf417 --dpi 300 --scale 2 --verify -o x.png 'Seat 14C, gate 3'",
       "",
       0,
       {"halvorin: wrote x.png (1080 x 1048 pixels)"},
       made("x.png", isPng)},
      {"ItsSVGReadsBackToo",
       "",
       "pdf417 --dpi 203 --scale 3 --verify -o x.svg 'Seat 14C, gate 3'",
       "",
       0,
       {"halvorin: wrote x.svg"},
       made("x.svg", isSvg)},
  };
}

class UserMessages : public CommandLine, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(UserMessages, EndAsTheySay) {
  const MessageCase& c = GetParam();
  if (c.name.ends_with("KeepsTheOldFile"))
    std::ofstream(dir_ / "old.png", std::ios::binary) << "old";
  // A font configuration without fonts: only our own font folder is left.
  std::ofstream(dir_ / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
  std::ofstream(in, std::ios::binary) << c.input;
  std::string environment = c.environment;
  if (const auto at = environment.find('@'); at != std::string::npos) {
    environment.replace(at, 1, dir_.string());
  }
  const std::string command = "cd '" + dir_.string() + "' && " + environment +
                              " '" HALVORIN_CLI "' " + c.args + " <'" + in.string() + "' >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  const CliResult r{WEXITSTATUS(raw), readFile(out), readFile(err)};
  EXPECT_EQ(r.status, c.status) << r.err;
  std::vector<std::string> lines;
  std::istringstream stream(r.err);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), c.err.size()) << r.err;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_THAT(lines[i], ::testing::HasSubstr(c.err[i]));
  }
  c.after(dir_, r);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserMessages, ::testing::ValuesIn(messageCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
