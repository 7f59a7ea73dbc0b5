#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "halvorin/halvorin.h"
#include "halvorin/option_limits.h"

namespace halvorin::cli {
namespace {

TEST(Options, TakesTheDefaultsOfTheMethod) {
  const CommandLine o = parseCommandLine({"code128", "AB12"});
  EXPECT_EQ(o.command, Command::Draw);
  EXPECT_EQ(o.symbology, Symbology::Code128);
  EXPECT_FALSE(o.options.barHeight);  // the library's default, 1 in for Code 128
  EXPECT_FALSE(o.options.caption);
  EXPECT_EQ(o.options.dpi, 96.0);
  EXPECT_FALSE(o.host.tracePath);
  EXPECT_EQ(o.host.output, "code128.png");
  EXPECT_EQ(o.host.text, "AB12");
  EXPECT_FALSE(o.host.textFromStdin);
  EXPECT_EQ(parseCommandLine({"pdf417", "x"}).host.output, "pdf417.png");
  EXPECT_EQ(parseCommandLine({"samples"}).host.output, "samples");
}

TEST(Options, ReadsEveryOption) {
  const CommandLine o = parseCommandLine({"code128", "--bar-height", "0.5", "--caption", "--dpi",
                                          "300", "--trace", "t.jsonl", "-o", "-", "X"});
  EXPECT_EQ(o.options.barHeight, 0.5);
  EXPECT_TRUE(o.options.caption);
  EXPECT_EQ(o.options.dpi, 300.0);
  EXPECT_EQ(o.host.tracePath, "t.jsonl");
  EXPECT_EQ(o.host.output, "-");
  EXPECT_EQ(o.host.text, "X");
}

TEST(Options, EndsOptionsAtDoubleDashAndReadsStandardInputForADash) {
  EXPECT_EQ(parseCommandLine({"code128", "--", "--caption"}).host.text, "--caption");
  EXPECT_EQ(parseCommandLine({"code128", "--", "-"}).host.textFromStdin, false);
  EXPECT_TRUE(parseCommandLine({"code128", "-"}).host.textFromStdin);
  EXPECT_EQ(parseCommandLine({"code128", "--caption", "--help"}).command, Command::Help);
}

TEST(Options, RefusesMistakes) {
  // Each with the message that names its own mistake, so that no row passes for another's, and
  // the command whose help the message points to (none for the whole program's).
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::string help;
  };
  const std::string scale = "--scale needs a whole number from 1 to 32, not ";
  const std::string quietZone =
      "--quiet-zone needs 'none' or a whole number of modules from 0 to 1000, not ";
  const Case cases[] = {
      {{}, "no command given", ""},
      {{"code93", "x"}, "unknown command 'code93'; did you mean 'code39'?", ""},
      {{"code128"}, "no text given", "code128"},
      {{"code128", "a", "b"},
       "give exactly one text (quote a text with spaces; '--' before a text that begins with a "
       "dash)",
       "code128"},
      {{"code128", "--bar-height"}, "--bar-height: 1 required H missing", "code128"},
      {{"code128", "--bar-height", "tall", "x"},
       "--bar-height needs a number, not 'tall'",
       "code128"},
      {{"code128", "--bar-height", "nan", "x"},
       "--bar-height needs a number, not 'nan'",
       "code128"},
      {{"code128", "--dpi", "0", "x"}, "--dpi must lie between 1 and 14400", "code128"},
      {{"code128", "--colour", "x"}, "unknown option '--colour' for code128", "code128"},
      {{"pdf417", "--bar-height", "1", "x"},
       "unknown option '--bar-height' for pdf417; did you mean '--row-height'?",
       "pdf417"},
      {{"pdf417", "--caption", "x"}, "unknown option '--caption' for pdf417", "pdf417"},
      {{"samples", "text"}, "samples takes no text", "samples"},
      {{"code128", "--trace", "-", "-o", "-", "x"},
       "the trace and the picture cannot both go to standard output",
       "code128"},
      {{"code128", "-o", "label.jpg", "x"},
       "cannot write 'label.jpg': the supported formats are .png, .svg, .pdf and .eps",
       "code128"},
      {{"code128", "-o", "label.png", "--format", "svg", "x"},
       "'label.png' names a .png file, but --format asks for svg",
       "code128"},
      {{"code128", "--format", "gif", "x"},
       "--format needs png, svg, pdf or eps, not 'gif'",
       "code128"},
      {{"code128", "--scale", "0", "x"}, scale + "'0'", "code128"},
      {{"code128", "--scale", "33", "x"}, scale + "'33'", "code128"},
      {{"code128", "--scale", "2.5", "x"}, scale + "'2.5'", "code128"},
      {{"code128", "--quiet-zone", "wide", "x"}, quietZone + "'wide'", "code128"},
      {{"code128", "--quiet-zone", "-1", "x"}, quietZone + "'-1'", "code128"},
      {{"ean13", "--strict", "400638133393"}, "unknown option '--strict' for ean13", "ean13"},
      {{"samples", "--late-bound"}, "unknown option '--late-bound' for samples", "samples"},
      {{"--late-bound", "register"}, "register takes no arguments", "register"},
      {{"code128", "--dpi", "abc", "x"}, "--dpi needs a number, not 'abc'", "code128"},
      {{"samples", "--dpi", "abc"}, "--dpi needs a number, not 'abc'", "samples"},
      {{"batch", "--dpi", "0", "lines.txt"}, "--dpi must lie between 1 and 14400", "batch"},
      {{"--late-bound", "samples"},
       "--late-bound draws one symbol; samples does not take it",
       "samples"},
      {{"--late-bound", "batch", "lines.txt"},
       "--late-bound draws one symbol; batch does not take it",
       "batch"},
      {{"unregister", "x"}, "unregister takes no text", "unregister"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " " + arg;
    try {
      (void)parseCommandLine(c.args);
      ADD_FAILURE() << "accepted:" << shown;
    } catch (const UsageError& e) {
      EXPECT_EQ(e.message, c.message) << shown;
      EXPECT_EQ(e.command, c.help) << shown;
    }
  }
}

TEST(Options, TakesValuesJoinedToTheirOptions) {
  const CommandLine o = parseCommandLine({"code39", "--bar-height=0.5", "-olabel.svg", "--dpi=300",
                                          "--scale=3", "--quiet-zone=none", "--check", "A"});
  EXPECT_EQ(o.options.barHeight, 0.5);
  EXPECT_EQ(o.host.output, "label.svg");
  EXPECT_EQ(o.host.format, Format::Svg);
  EXPECT_EQ(o.options.dpi, 300.0);
  EXPECT_EQ(o.options.scale, 3);
  EXPECT_EQ(o.options.quietZone.kind(), QuietZone::Kind::None);
  EXPECT_TRUE(o.options.checkCharacter);
  const CommandLine modules =
      parseCommandLine({"pdf417", "--quiet-zone", "4", "--verify", "--strict", "A"});
  EXPECT_EQ(modules.options.quietZone.kind(), QuietZone::Kind::Modules);
  EXPECT_EQ(modules.options.quietZone.count(), 4);
  EXPECT_TRUE(modules.options.verify);
  EXPECT_TRUE(modules.options.strict);
  EXPECT_EQ(modules.options.scale, 0);  // the symbology's default
}

TEST(Options, PicksTheFormatByTheFileNameOrAsked) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
    Format format;
  };
  const Case cases[] = {
      {{"code128", "x"}, "code128.png", Format::Png},
      {{"code128", "--format", "svg", "x"}, "code128.svg", Format::Svg},
      {{"code128", "-o", "a.png", "x"}, "a.png", Format::Png},
      {{"code128", "-o", "dir.v2/A.SVG", "x"}, "dir.v2/A.SVG", Format::Svg},
      {{"code128", "-o", "-", "--format", "SVG", "x"}, "-", Format::Svg},
      {{"code128", "-o", "-", "x"}, "-", Format::Png},
      // Names without an extension (devices, FIFOs) take --format, or PNG.
      {{"code128", "-o", "/dev/stdout", "x"}, "/dev/stdout", Format::Png},
      {{"code128", "-o", "fifo", "--format", "svg", "x"}, "fifo", Format::Svg},
  };
  for (const Case& c : cases) {
    const CommandLine o = parseCommandLine(c.args);
    EXPECT_EQ(o.host.output, c.output) << c.output;
    EXPECT_EQ(o.host.format, c.format) << c.output;
  }
}

TEST(Options, SuggestsTheNearestName) {
  const auto messageOf = [](const std::vector<std::string>& args) {
    try {
      parseCommandLine(args);
    } catch (const UsageError& e) {
      return e.message;
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf({"code128", "--captoin", "x"}),
            "unknown option '--captoin' for code128; did you mean '--caption'?");
  EXPECT_EQ(messageOf({"code128", "--quiet-zon=2", "x"}),
            "unknown option '--quiet-zon' for code128; did you mean '--quiet-zone'?");
  EXPECT_EQ(messageOf({"code93", "x"}), "unknown command 'code93'; did you mean 'code39'?");
  EXPECT_EQ(messageOf({"pdf417", "--caption", "x"}), "unknown option '--caption' for pdf417");
  EXPECT_EQ(messageOf({"code128", "-o", "label.jpg", "x"}),
            "cannot write 'label.jpg': the supported formats are .png, .svg, .pdf and .eps");
}

TEST(Options, GivesEachCommandItsOwnHelp) {
  const CommandLine o = parseCommandLine({"pdf417", "--help"});
  EXPECT_EQ(o.command, Command::Help);
  EXPECT_NE(o.helpText.find("Usage: halvorin pdf417"), std::string::npos);
  EXPECT_NE(o.helpText.find("--strict"), std::string::npos);
  EXPECT_EQ(o.helpText.find("--caption"), std::string::npos);
  EXPECT_EQ(parseCommandLine({"help", "ean8"}).helpText, parseCommandLine({"ean8", "-h"}).helpText);
  EXPECT_NE(parseCommandLine({"--help"}).helpText.find("samples"), std::string::npos);
}

// The command line accepts each bounded option exactly as far as the library does: at either
// bound the library draws what was parsed; one step beyond, the command line refuses the value
// with the library's bounds in its message, before anything is drawn.
TEST(Options, TakesTheLibrarysBounds) {
  struct Case {
    std::vector<std::string> command;  // with what the option needs beside it
    std::string option;
    std::string below, least, most, above;
  };
  const auto text = [](auto n) { return std::to_string(n); };
  const auto [sLeast, sMost] = limits::kScale;
  const auto [dLeast, dMost] = limits::kDpi;
  const auto [qLeast, qMost] = limits::kQuietZoneModules;
  const auto [lLeast, lMost] = limits::kPdf417Level;
  const auto [cLeast, cMost] = limits::kPdf417Columns;
  const auto [rLeast, rMost] = limits::kPdf417Rows;
  const auto [hLeast, hMost] = limits::kPdf417RowHeight;
  const Case cases[] = {
      {{"code128"}, "--scale", text(sLeast - 1), text(sLeast), text(sMost), text(sMost + 1)},
      {{"code128"}, "--dpi", "0.5", text(dLeast), text(dMost), text(dMost) + ".5"},
      // The module is a whole number of the printer's dots: an inch at the least, a twentieth
      // of a millimetre at the most.
      {{"code128", "--x-dim", "1in"}, "--printer-dpi", "0.5", text(dLeast), "", ""},
      {{"code128", "--x-dim", "0.05mm"}, "--printer-dpi", "", "", text(dMost), text(dMost + 1)},
      {{"code128"}, "--quiet-zone", text(qLeast - 1), text(qLeast), text(qMost), text(qMost + 1)},
      {{"code128", "--caption"},
       "--font-size",
       "0",
       "0.5",
       text(int(limits::kMostCaptionPoints)),
       text(int(limits::kMostCaptionPoints) + 1)},
      {{"pdf417"}, "--ecc", text(lLeast - 1), text(lLeast), text(lMost), text(lMost + 1)},
      {{"pdf417"}, "--columns", text(cLeast - 1), text(cLeast), text(cMost), text(cMost + 1)},
      {{"pdf417"}, "--rows", text(rLeast - 1), text(rLeast), text(rMost), text(rMost + 1)},
      {{"pdf417"}, "--row-height", text(hLeast - 1), text(hLeast), text(hMost), text(hMost + 1)},
  };
  for (const Case& c : cases) {
    const auto withValue = [&](const std::string& value) {
      std::vector<std::string> args = c.command;
      args.insert(args.end(), {c.option, value, "AB1"});
      return args;
    };
    for (const std::string& value : {c.least, c.most}) {
      if (value.empty()) continue;
      const CommandLine line = parseCommandLine(withValue(value));
      EXPECT_NO_THROW((void)draw(line.symbology, line.host.text, line.options))
          << c.option << " " << value;
    }
    for (const std::string& value : {c.below, c.above}) {
      if (value.empty()) continue;
      try {
        (void)parseCommandLine(withValue(value));
        ADD_FAILURE() << "accepted: " << c.option << " " << value;
      } catch (const UsageError& e) {
        EXPECT_NE(e.message.find(c.option), std::string::npos) << e.message;
        const std::string most = c.most.empty() ? text(dMost) : c.most;
        EXPECT_NE(e.message.find(most), std::string::npos) << e.message;
      }
    }
  }
}

// The options a command line gives the library, every field written out.
std::string describe(const halvorin::Options& o) {
  std::ostringstream out;
  const auto optional = [&out](const auto& value) {
    if (value) {
      out << *value;
    } else {
      out << "-";
    }
    out << ' ';
  };
  out << o.caption << ' ' << o.scale << ' ';
  optional(o.barHeight);
  out << o.dpi << ' ';
  optional(o.xDimension);
  out << o.printerDpi << ' ' << (o.captionFont ? o.captionFont : "-") << ' ';
  optional(o.captionPoints);
  out << static_cast<int>(o.quietZone.kind()) << ' ' << o.quietZone.count() << ' '
      << o.checkCharacter << ' ' << o.verify << ' ' << o.strict << ' ' << (o.addOn ? o.addOn : "-")
      << ' ' << o.bearerFrame << ' ' << static_cast<int>(o.encoding) << ' ';
  optional(o.level);
  optional(o.columns);
  optional(o.rows);
  optional(o.rowHeight);
  optional(o.eci);
  return out.str();
}

// batch reads the symbol options into the library's options as the symbology's own command does.
TEST(Options, BatchReadsTheSymbolOptionsAsTheSymbolCommandsDo) {
  struct Case {
    std::string symbology;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"code39",
       {"--check", "--caption", "--bar-height", "15mm", "--quiet-zone", "4", "--dpi", "300",
        "--scale", "3"}},
      {"ean13", {"--add-on", "12", "--font", "DejaVu Sans", "--font-size", "9", "--verify"}},
      {"itf14", {"--bearer", "bars", "--x-dim", "0.5mm", "--printer-dpi", "600"}},
      {"pdf417",
       {"--strict", "--encoding", "utf8", "--ecc", "3", "--columns", "4", "--row-height", "5",
        "--quiet-zone", "none"}},
      {"pdf417", {"--rows", "6", "--encoding", "codepage"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> symbol = {c.symbology};
    symbol.insert(symbol.end(), c.options.begin(), c.options.end());
    symbol.emplace_back("AB1");
    std::vector<std::string> batch = {"batch", "-s", c.symbology};
    batch.insert(batch.end(), c.options.begin(), c.options.end());
    batch.emplace_back("lines.txt");
    const CommandLine one = parseCommandLine(symbol);
    const CommandLine each = parseCommandLine(batch);
    EXPECT_EQ(each.command, Command::Batch);
    EXPECT_EQ(each.symbology, one.symbology) << c.symbology;
    EXPECT_EQ(describe(each.options), describe(one.options)) << c.symbology;
    EXPECT_NE(describe(one.options), describe({})) << c.symbology;
  }
  const CommandLine batch = parseCommandLine(
      {"batch", "-s", "ean8", "-j", "3", "--format", "SVG", "--overwrite", "-o", "out", "-"});
  EXPECT_EQ(batch.symbology, Symbology::EAN8);
  EXPECT_EQ(batch.host.jobs, 3);
  EXPECT_EQ(batch.host.format, Format::Svg);
  EXPECT_TRUE(batch.host.overwrite);
  EXPECT_EQ(batch.host.output, "out");
  EXPECT_EQ(batch.host.input, "-");
  EXPECT_EQ(parseCommandLine({"batch", "lines.txt"}).host.output, "batch");
}

// The library's options point to the caption font and the add-on: they stay valid in every copy
// of the command line, whatever becomes of the one parsed (short texts too, which a string keeps
// inside itself).
TEST(Options, KeepsTheTextsTheLibrarysOptionsPointTo) {
  std::optional<CommandLine> parsed = parseCommandLine(
      {"ean13", "--add-on", "12", "--font", "DejaVu Sans", "--caption", "400638133393"});
  const CommandLine copied = *parsed;
  std::vector<CommandLine> moved;
  moved.push_back(std::move(*parsed));
  parsed.reset();
  moved.reserve(100);  // moved again
  for (const CommandLine* line : {&copied, static_cast<const CommandLine*>(&moved.front())}) {
    ASSERT_NE(line->options.addOn, nullptr);
    EXPECT_STREQ(line->options.addOn, "12");
    EXPECT_STREQ(line->options.captionFont, "DejaVu Sans");
  }
  EXPECT_EQ(draw(Symbology::EAN13, "400638133393", copied.options).width(),
            draw(Symbology::EAN13, "400638133393", moved.front().options).width());
}

}  // namespace
}  // namespace halvorin::cli
