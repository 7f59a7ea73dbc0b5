// The surface selects the font by family name, and fontconfig quietly substitutes another font
// for a name it cannot match, so the name the font reports is part of its contract.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mono_line_renderer.h"

namespace halvorin::fonts {
namespace {

// The queries, parsed names and matches below each hand over a pattern that the caller must
// destroy; the smart pointer does so even when an ASSERT leaves the test early.
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Returns the first value of the property. The pattern owns the characters, so they are copied
// into a string that can outlive it.
std::string stringOf(const FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return "<none>";
  return reinterpret_cast<const char*>(value);
}

// The result points into text and is valid only as long as that string; a temporary passed in a
// call lasts until the call is done.
const FcChar8* fcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

TEST(CodePdf417Names, FontconfigReadsFamilyAndStyle) {
  int fontsInFile = 0;
  const Pattern font(FcFreeTypeQuery(fcText(codePdf417FontPath()), 0, nullptr, &fontsInFile));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fontsInFile, 1);
  EXPECT_EQ(stringOf(font.get(), FC_FAMILY), "Code PDF417");
  EXPECT_EQ(stringOf(font.get(), FC_STYLE), "Regular");
}

TEST(CodePdf417Names, FamilyNameMatchesThisFontAmongTheSystemFonts) {
  const Config config(FcInitLoadConfigAndFonts());
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(FcConfigAppFontAddFile(config.get(), fcText(codePdf417FontPath())));

  const Pattern request(FcNameParse(fcText("Code PDF417")));
  ASSERT_NE(request, nullptr);
  // FcFontMatch expects both substitutions to have been applied to the request, first the
  // configuration's rules and then the defaults.
  FcConfigSubstitute(config.get(), request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config.get(), request.get(), &result));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(stringOf(match.get(), FC_FAMILY), "Code PDF417");
  // A match is returned even when the name is unknown, so the file is checked as well. Only the
  // end of the path counts, so a copy in another directory also passes.
  const std::string file = stringOf(match.get(), FC_FILE);
  EXPECT_TRUE(file.ends_with("/CodePDF417.ttf")) << file;
}

}  // namespace
}  // namespace halvorin::fonts
