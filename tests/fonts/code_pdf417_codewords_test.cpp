// The encoder's glyph tables cut every codeword pattern of the three row clusters into three
// letters; the font must draw each of those letter triples back as the codeword's 17 modules.
#include <gtest/gtest.h>

#include <string>

#include "codeword_patterns.h"
#include "mono_line_renderer.h"

namespace halvorin::fonts {
namespace {

// The left quiet zone the start glyph carries, then the start pattern.
constexpr std::string_view kStart = "0011111111010101000";
constexpr std::string_view kStop = "111111101000101001";

TEST(CodePdf417Codewords, EveryClusterCodewordPrintsAsItsPattern) {
  const ClusterPatterns clusters = loadClusterPatterns();
  const MonoFace face(codePdf417FontPath(), 20);
  for (size_t cluster = 0; cluster < clusters.size(); ++cluster) {
    ASSERT_EQ(clusters[cluster].size(), 929u);
    for (size_t value = 0; value < clusters[cluster].size(); ++value) {
      const std::string& pattern = clusters[cluster][value];
      SCOPED_TRACE("cluster " + std::to_string(3 * cluster) + " codeword " + std::to_string(value));
      ASSERT_EQ(pattern.size(), 17u);
      ASSERT_EQ(pattern.front(), '1');
      ASSERT_EQ(pattern.back(), '0');

      const RenderedLine line = face.render("+*" + glyphLettersFor(pattern) + "*-");
      const std::string modules = std::string(kStart) + pattern + std::string(kStop);
      ASSERT_EQ(line.rows, std::vector<std::string>(8, widen(modules, 2)));
    }
  }
}

}  // namespace
}  // namespace halvorin::fonts
