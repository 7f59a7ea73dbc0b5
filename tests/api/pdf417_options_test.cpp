// The facade's PDF417 options, judged from what was drawn: every text read back by zxing-cpp as
// it was written, the component's own symbol and trace wherever the text needs no ECI, the
// columns, rows, level and row height measured on the picture, and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/render.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "readers.h"
#include "runtime/recording_object.h"

namespace halvorin {
namespace {

std::string nameOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Auto:
      return "auto";
    case TextEncoding::Utf8:
      return "utf8";
    case TextEncoding::CodePage:
      return "codepage";
  }
  return {};
}

struct Script {
  const char* name;
  const char* text;
  bool readsInCodePage;        // code page 1252 holds it as a reader shows it without an ECI
  std::optional<int> autoEci;  // the ECI auto puts in front
};

const Script kScripts[] = {
    {"ASCII", "Ticket 4711, seat 12B, gate C", true, {}},
    {"Latin-1",
     "Gr\xC3\xBC\xC3\x9F"
     "e aus K\xC3\xB6ln, \xC3\x86rlig pris \xC2\xA7 3",
     true,
     {}},
    {"code page 1252 specials",
     "\xE2\x82\xAC 49 \xE2\x80\x93 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6 \xC5\xA0\xC5\xBD "
     "\xE2\x84\xA2 \xE2\x80\xA0",
     false, 23},
    {"Cyrillic", "\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82: \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
     false, 26},
    {"Greek", "\xCE\x95\xCE\xB9\xCF\x83\xCE\xB9\xCF\x84\xCE\xAE\xCF\x81\xCE\xB9\xCE\xBF", false,
     26},
    {"Japanese", "\xE4\xB9\x97\xE8\xBB\x8A\xE5\x88\xB8 \xE6\x8C\x87\xE5\xAE\x9A\xE5\xB8\xAD", false,
     26},
    {"Chinese", "\xE8\xBD\xA6\xE7\xA5\xA8 \xE5\x8C\x97\xE4\xBA\xAC", false, 26},
    {"Arabic", "\xD8\xAA\xD8\xB0\xD9\x83\xD8\xB1\xD8\xA9", false, 26},
    {"Hebrew", "\xD7\x9B\xD7\xA8\xD7\x98\xD7\x99\xD7\xA1", false, 26},
    {"Devanagari", "\xE0\xA4\x9F\xE0\xA4\xBF\xE0\xA4\x95\xE0\xA4\x9F", false, 26},
    {"Korean", "\xEC\x8A\xB9\xEC\xB0\xA8\xEA\xB6\x8C", false, 26},
    {"Thai", "\xE0\xB8\x95\xE0\xB8\xB1\xE0\xB9\x8B\xE0\xB8\xA7", false, 26},
    {"Emoji beyond the basic plane", "Ticket \xF0\x9F\x8E\xAB ok", false, 26},
    {"Mixed with the euro", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD 49 \xE2\x82\xAC", false, 26},
};

TEST(Pdf417Encodings, EveryTextReadsBackAsWritten) {
  for (const Script& s : kScripts) {
    std::vector<TextEncoding> encodings = {TextEncoding::Auto, TextEncoding::Utf8};
    if (s.readsInCodePage) encodings.push_back(TextEncoding::CodePage);
    for (const TextEncoding encoding : encodings) {
      SCOPED_TRACE(std::string(s.name) + ", " + nameOf(encoding));
      // verify reads the picture back too and refuses a text that reads otherwise.
      const Image image = draw(Symbology::PDF417, s.text, {.verify = true, .encoding = encoding});
      EXPECT_EQ(testing::zxingRead(testing::greyOf(image), Symbology::PDF417), s.text);
      EXPECT_TRUE(image.warnings().empty());
      ASSERT_TRUE(image.pdf417());
      // Only the texts that need it carry an ECI.
      const std::optional<int> eci = encoding == TextEncoding::Utf8       ? 26
                                     : encoding == TextEncoding::CodePage ? std::nullopt
                                                                          : s.autoEci;
      EXPECT_EQ(image.pdf417()->eci, eci);
    }
  }
}

TEST(Pdf417Encodings, TheCodePageReadsDifferentlyAndVerifySaysSo) {
  // The euro sign is 0x80 in code page 1252, which a reader without an ECI shows as U+0080.
  try {
    draw(Symbology::PDF417, "5 \xE2\x82\xAC", {.verify = true, .encoding = TextEncoding::CodePage});
    FAIL() << "a symbol that reads otherwise passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.description(), "The Symbol Does Not Read Back");
  }
  // Characters it lacks are drawn as "?", with the warning, and that is what verify expects.
  const Image image =
      draw(Symbology::PDF417, "\xCE\xA9 1", {.verify = true, .encoding = TextEncoding::CodePage});
  ASSERT_EQ(image.warnings().size(), 1u);
  EXPECT_EQ(image.warnings()[0].kind, Warning::Kind::Substituted);
  EXPECT_EQ(testing::zxingRead(testing::greyOf(image), Symbology::PDF417), "? 1");
}

// Every operation on the surface, one JSON line each.
std::string traceOf(const std::string& text, const Options& options) {
  std::string lines;
  api::Hooks hooks;
  hooks.wrapSurface = [&lines](runtime::ObjectRef surface) -> runtime::ObjectRef {
    return std::make_shared<runtime::RecordingObject>(
        std::move(surface), "surface",
        [&lines](const runtime::Operation& op) { lines += runtime::toJsonLine(op) + "\n"; });
  };
  api::render(Symbology::PDF417, runtime::fromUtf8(text), options, hooks);
  return lines;
}

TEST(Pdf417Encodings, TextsWithoutAnEciAreTheComponentsSymbolOperationForOperation) {
  for (const Script& s : kScripts) {
    const std::string name = s.name;
    if (name != "ASCII" && name != "Latin-1") continue;
    SCOPED_TRACE(name);
    const std::string component = traceOf(s.text, {.encoding = TextEncoding::CodePage});
    ASSERT_THAT(component, ::testing::HasSubstr("Code PDF417"));
    EXPECT_EQ(traceOf(s.text, {}), component);
    // The host's own printing (a level asked makes it print), at the level the component
    // chose, makes the same calls.
    const int level = draw(Symbology::PDF417, s.text).pdf417()->level;
    EXPECT_EQ(traceOf(s.text, {.level = level}), component);
  }
}

// What the picture shows of a symbol drawn with no quiet zone at scale 1.
struct Measured {
  int module = 0;  // pixels
  int width = 0;   // modules, start pattern to stop pattern
  int height = 0;  // pixels of the bars
  int rowHeight = 0;
};

Measured measure(const Image& image, int rowModules) {
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Measured m;
  // The start pattern opens with a bar of 8 modules.
  int bar = 0;
  while (left + bar <= right && image.pixel(left + bar, top) == 0) ++bar;
  m.module = bar / 8;
  if (m.module == 0) return m;
  m.width = (right - left + 1) / m.module;
  m.height = bottom - top + 1;
  m.rowHeight = rowModules * m.module;
  return m;
}

TEST(Pdf417Dimensions, TheDrawingHasTheColumnsRowsAndRowHeightAsked) {
  struct Case {
    std::optional<int> level, columns, rows, rowHeight;
    int expectLevel, expectColumns, expectRows;  // -1: whatever the encoder chose
  };
  const std::string text = "Oslo S \xE2\x86\x92 Bergen, 49 \xE2\x82\xAC, vogn 3 sete 42";
  const Case cases[] = {
      {{}, {}, {}, {}, -1, -1, -1},
      {0, {}, {}, {}, 0, -1, -1},
      {8, {}, {}, {}, 8, -1, -1},
      {{}, 1, {}, {}, -1, 1, -1},
      {{}, 30, {}, {}, -1, 30, 3},
      {{}, {}, 3, {}, -1, -1, 3},
      {{}, {}, 90, {}, -1, 1, 90},
      {6, 12, {}, 2, 6, 12, -1},
      {2, 3, {}, 1, 2, 3, -1},
      {5, {}, 20, 8, 5, -1, 20},
      {4, 6, {}, 3, 4, 6, -1},
      // Three rows one module high: six pixels in all, which verify reads.
      {0, 30, {}, 1, 0, 30, 3},
  };
  // The same with white around it, which leaves the symbol as low.
  EXPECT_NO_THROW(draw(Symbology::PDF417, text,
                       {.quietZone = QuietZone::modules(20),
                        .verify = true,
                        .level = 0,
                        .columns = 30,
                        .rowHeight = 1}));
  for (const Case& c : cases) {
    Options options{.scale = 1, .quietZone = QuietZone::none(), .verify = true};
    options.level = c.level;
    options.columns = c.columns;
    options.rows = c.rows;
    options.rowHeight = c.rowHeight;
    SCOPED_TRACE("level " + std::to_string(c.level.value_or(-1)) + ", columns " +
                 std::to_string(c.columns.value_or(-1)) + ", rows " +
                 std::to_string(c.rows.value_or(-1)) + ", row height " +
                 std::to_string(c.rowHeight.value_or(-1)));
    const Image image = draw(Symbology::PDF417, text, options);
    ASSERT_TRUE(image.pdf417());
    const Pdf417Layout& layout = *image.pdf417();
    if (c.expectLevel >= 0) {
      EXPECT_EQ(layout.level, c.expectLevel);
    }
    if (c.expectColumns >= 0) {
      EXPECT_EQ(layout.columns, c.expectColumns);
    }
    if (c.expectRows >= 0) {
      EXPECT_EQ(layout.rows, c.expectRows);
    }
    EXPECT_EQ(layout.codewords, layout.rows * layout.columns);
    const Measured m = measure(image, c.rowHeight.value_or(4));
    EXPECT_EQ(m.module, 2);  // 96 dpi
    // Start, left indicator, the data columns, right indicator, 17 modules each; stop 18.
    EXPECT_EQ(m.width, 17 * (layout.columns + 3) + 18);
    EXPECT_EQ(m.height, layout.rows * m.rowHeight);
  }
}

TEST(Pdf417Dimensions, TheLevelLoweredToFitIsTold) {
  const Image image = draw(Symbology::PDF417, std::string(1000, 'a'), {.verify = true, .level = 8});
  ASSERT_TRUE(image.pdf417());
  EXPECT_TRUE(image.pdf417()->levelLowered);
  EXPECT_LT(image.pdf417()->level, 8);
  ASSERT_EQ(image.warnings().size(), 1u);
  EXPECT_EQ(image.warnings()[0].kind, Warning::Kind::LevelLowered);
  EXPECT_THAT(image.warnings()[0].message, ::testing::HasSubstr("(from the 8 asked)"));
}

TEST(Pdf417Refusals, NameTheLimit) {
  constexpr std::int32_t kInvalidCall = 5;
  struct Case {
    const char* name;
    std::string text;
    Options options;
    std::int32_t number;
    const char* source;
    const char* message;  // in the description or the detail
  };
  const std::string longText(600, 'A');
  const Case cases[] = {
      {"too much for the columns",
       longText,
       {.columns = 1},
       runtime::kObjectError,
       "PDF417",
       "Too much data for 1 columns"},
      {"too much for the rows",
       longText,
       {.rows = 3},
       runtime::kObjectError,
       "PDF417",
       "Too much data for 3 rows"},
      {"beyond 928 codewords",
       std::string(3000, 'a'),
       {.level = 2},
       runtime::kObjectError,
       "PDF417",
       "at most 2710 digits, 1850 letters"},
      {"level 9", "x", {.level = 9}, kInvalidCall, "Halvorin", "level is 0 to 8, not 9"},
      {"no columns", "x", {.columns = 0}, kInvalidCall, "Halvorin", "columns is 1 to 30, not 0"},
      {"91 rows", "x", {.rows = 91}, kInvalidCall, "Halvorin", "rows is 3 to 90, not 91"},
      {"row height 0", "x", {.rowHeight = 0}, kInvalidCall, "Halvorin", "1 to 100, not 0"},
      {"an ECI with a text", "x", {.eci = 26}, kInvalidCall, "Halvorin", "an ECI goes with bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      draw(Symbology::PDF417, c.text, c.options);
      ADD_FAILURE() << "drawn";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.source(), c.source);
      EXPECT_THAT(e.description() + " " + e.detail(), ::testing::HasSubstr(c.message));
    }
  }
  try {
    const std::vector<std::uint8_t> bytes = {'a'};
    drawPdf417(bytes, {.eci = 811800});
    ADD_FAILURE() << "drawn";
  } catch (const Error& e) {
    EXPECT_THAT(e.detail(), ::testing::HasSubstr("0 to 811799, not 811800"));
  }
}

TEST(Pdf417Bytes, UnderAnEciReadAsItSays) {
  // "Билет" in code page 1251, whose ECI is 22.
  const std::vector<std::uint8_t> bytes = {0xC1, 0xE8, 0xEB, 0xE5, 0xF2};
  const Image image = drawPdf417(bytes, {.verify = true, .eci = 22});
  EXPECT_EQ(image.pdf417()->eci, 22);
  EXPECT_EQ(testing::zxingRead(testing::greyOf(image), Symbology::PDF417),
            "\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82");
  // Its SVG is drawn again from the same bytes.
  const std::optional<testing::GreyPixels> svg =
      testing::renderSvg(image.svg(), image.width(), image.height());
  ASSERT_TRUE(svg);
  EXPECT_EQ(testing::zxingRead(*svg, Symbology::PDF417),
            "\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82");
}

TEST(Pdf417Svg, TheTicketIsOnePathThatReadsBack) {
  std::string ticket =
      "Billett/\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82: Oslo S \xE2\x86\x92 Bergen, 2026-12-24 "
      "07:25, vogn 3 sete 42, \xC3\x86rlig pris 49 \xE2\x82\xAC. Ref ";
  ticket.append(257 - ticket.size(), 'X');
  const Image image = draw(Symbology::PDF417, ticket, {.rowHeight = 3});
  const std::string svg = image.svg();
  // The background, then the bars as one path.
  EXPECT_EQ(svg.find("<rect", svg.find("<rect") + 1), std::string::npos);
  EXPECT_EQ(svg.find("<path", svg.find("<path") + 1), std::string::npos);
  const std::optional<testing::GreyPixels> pixels =
      testing::renderSvg(svg, image.width(), image.height());
  ASSERT_TRUE(pixels);
  EXPECT_EQ(testing::zxingRead(*pixels, Symbology::PDF417), ticket);
}

}  // namespace
}  // namespace halvorin
