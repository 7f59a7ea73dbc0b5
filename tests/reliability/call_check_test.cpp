// The checks the fuzz targets and the bad-input table rely on find what they are meant to find:
// the PDF417 reader gives back the worked examples' bytes and refuses a symbol with one codeword
// or indicator changed, and a drawing with one module, operation or the Picture wrong is refused.
#include "support/call_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/pdf417_decompaction.h"
#include "symbologies/pdf417/glyph_reader.h"
#include "symbologies/pdf417/glyph_tables.h"

namespace halvorin::testing {
namespace {

using pdf417::Codewords;

TEST(Pdf417Decompaction, GivesBackTheBytesOfTheWorkedExamples) {
  const std::string e6(6, '\xe9');
  const struct {
    Codewords data;
    std::string bytes;
  } cases[] = {
      {{1, 89}, "ABC"},
      {{810, 32}, "abc"},
      {{27, 59}, "Ab"},
      {{810, 811}, "aB"},
      {{27, 57, 89}, "AbC"},
      {{810, 855, 811}, "a#b"},
      {{810, 880, 59}, "a!b"},
      {{810, 865, 310, 897, 59}, "a!!b"},
      {{902, 13, 782, 767}, "1234567"},
      {{810, 58, 32, 94, 156, 237, 63}, "ab1234567cd"},
      {{810, 59, 902, 138, 628, 478, 900, 812, 119}, "ab12345678cd"},
      {{913, 233}, "\xe9"},
      {{901, 233, 233}, "\xe9\xe9"},
      {{924, 391, 899, 481, 514, 273}, e6},
      {{901, 391, 899, 481, 514, 273, 233}, e6 + "\xe9"},
      {{902, 17}, "7"},
      {{902, 133, 901, 128}, "33\x80"},  // one byte after digits is latched, not shifted
      {{1, 89, 900, 900, 900}, "ABC"},   // padding holds nothing
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(decompactPdf417(c.data, why), std::optional(c.bytes)) << c.bytes << ": " << why;
  }
}

TEST(Pdf417Decompaction, RefusesWhatNoEncoderWrites) {
  const Codewords cases[] = {{924, 1, 2}, {901}, {913}, {902, 900}, {901, 300, 1}, {928, 1}};
  for (const Codewords& c : cases) {
    std::string why;
    EXPECT_EQ(decompactPdf417(c, why), std::nullopt) << c.size();
    EXPECT_NE(why, "");
  }
}

// The glyph string of a call, as printed on the stand-in.
std::u16string printedSymbol(const std::u16string& text) {
  const MethodCall call{Method::PDF417, 1, 1, text, false, false};
  const CallRecord record = recordCall(Path::Direct, call, {});
  return record.operations.back().args.at(0).toString();
}

// Replaces codeword `column` (0 the left indicator) of row `row` by `value`.
std::u16string withCodeword(std::u16string glyphs, std::size_t row, std::size_t column,
                            std::size_t value) {
  std::size_t at = 0;
  for (std::size_t r = 0; r < row; ++r) at = glyphs.find(u"\r\n", at) + 2;
  at += 2 + 4 * column;
  const std::string_view triple = pdf417::GlyphTables[row % 3].substr(3 * value, 3);
  for (std::size_t k = 0; k < 3; ++k) glyphs[at + k] = static_cast<char16_t>(triple[k]);
  return glyphs;
}

TEST(Pdf417Reader, ReadsTheSymbolAndRefusesOneChange) {
  const std::u16string glyphs = printedSymbol(u"ABC");
  const pdf417::test::SymbolReading symbol = pdf417::test::readSymbol(glyphs);
  ASSERT_EQ(symbol.fault, "");
  EXPECT_EQ(symbol.rows, 11);
  EXPECT_EQ(symbol.columns, 1);
  EXPECT_EQ(symbol.level, 2);
  EXPECT_THAT(symbol.data, ::testing::ElementsAre(1, 89));

  EXPECT_THAT(pdf417::test::readSymbol(withCodeword(glyphs, 1, 1, 90)).fault,
              ::testing::HasSubstr("syndrome"));
  EXPECT_THAT(pdf417::test::readSymbol(withCodeword(glyphs, 4, 0, 40)).fault,
              ::testing::HasSubstr("indicators"));
  EXPECT_THAT(pdf417::test::readSymbol(glyphs.substr(0, glyphs.size() - 1)).fault,
              ::testing::HasSubstr("glyph string"));
}

TEST(CallCheck, RefusesADrawingWithOneThingWrong) {
  const MethodCall code128{Method::Code128, 1, 1, u"AB12cd", false, true};
  const MethodCall pdf417{Method::PDF417, 1, 1, u"Halvorin 417", false, false};
  const SurfaceChoice standIn{};
  const CallRecord good128 = recordCall(Path::Direct, code128, standIn);
  const CallRecord good417 = recordCall(Path::Direct, pdf417, standIn);
  ASSERT_EQ(checkCall(code128, standIn, good128), "");
  ASSERT_EQ(checkCall(pdf417, standIn, good417), "");

  const auto firstLine = [](CallRecord& r) -> runtime::Operation& {
    for (auto& op : r.operations) {
      if (op.member == u"Line") return op;
    }
    throw std::logic_error("no line");
  };
  struct Tampered {
    const char* what;
    const MethodCall& call;
    CallRecord record;
  };
  std::vector<Tampered> cases;
  cases.push_back({"a bar drawn white", code128, good128});
  firstLine(cases.back().record).args[5] = runtime::Variant(std::int32_t{0xFFFFFF});
  cases.push_back({"a line out of place", code128, good128});
  firstLine(cases.back().record).args[1] = runtime::Variant(std::int16_t{7});
  cases.push_back({"a line missing", code128, good128});
  cases.back().record.operations.erase(cases.back().record.operations.begin() + 9);
  cases.push_back({"no Picture", code128, good128});
  cases.back().record.pictureSet = false;
  cases.push_back({"another caption", code128, good128});
  for (auto& op : cases.back().record.operations) {
    if (op.member == u"Print") op.args[0] = runtime::Variant(u"AB12ce");
  }
  cases.push_back({"an error on success", code128, good128});
  cases.back().record.error = runtime::Error(6, u"Halvorin", u"Overflow");
  cases.push_back({"another symbol printed", pdf417, good417});
  cases.back().record.operations.back().args[0] = runtime::Variant(printedSymbol(u"Halvorin 418"));
  for (const Tampered& t : cases) {
    EXPECT_NE(checkCall(t.call, standIn, t.record), "") << t.what;
  }
}

TEST(CallCheck, HoldsTheErrorToItsNumberSourceAndDescription) {
  const MethodCall call{Method::EAN8, 1, 1, u"963850", false, false};
  CallRecord record = recordCall(Path::Direct, call, {});
  ASSERT_EQ(checkCall(call, {}, record), "");
  record.error = runtime::Error(runtime::kObjectError, u"EAN13", u"Should be 7 Digit Numbers");
  EXPECT_NE(checkCall(call, {}, record), "");
  record.error = runtime::Error(runtime::kObjectError, u"EAN8", u"Should be 8 Digit Numbers");
  EXPECT_NE(checkCall(call, {}, record), "");
}

}  // namespace
}  // namespace halvorin::testing
