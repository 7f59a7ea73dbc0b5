#include "symbologies/pdf417/glyph_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace halvorin::pdf417 {
namespace {

// The glyph triple of a 17-module pattern: its 15 inner modules as three letters of 5 bits.
std::string tripleOf(const std::string& pattern) {
  std::string triple;
  for (std::size_t group = 0; group < 3; ++group) {
    const int bits = std::stoi(pattern.substr(1 + 5 * group, 5), nullptr, 2);
    triple.push_back(kGlyphAlphabet[static_cast<std::size_t>(bits)]);
  }
  return triple;
}

TEST(GlyphTables, MatchTheCodewordPatternsFile) {
  std::ifstream file(HALVORIN_SOURCE_DIR "/data/pdf417-clusters.txt");
  ASSERT_TRUE(file) << "cannot read data/pdf417-clusters.txt";
  const int clusters[] = {0, 3, 6};
  int lines = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int cluster = -1;
    std::size_t value = 0;
    std::string pattern;
    fields >> cluster >> value >> pattern;
    ASSERT_EQ(pattern.size(), 17u) << line;
    ASSERT_EQ(pattern.front(), '1') << line;
    ASSERT_EQ(pattern.back(), '0') << line;
    const std::size_t table = static_cast<std::size_t>(cluster / 3);
    ASSERT_EQ(clusters[table], cluster) << line;
    ASSERT_LT(value, 929u) << line;
    EXPECT_EQ(GlyphTables[table].substr(3 * value, 3), tripleOf(pattern)) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 3 * 929);
}

TEST(GlyphTables, LayoutAlphabetAndKnownEntries) {
  for (std::string_view table : GlyphTables) {
    ASSERT_EQ(table.size(), 3u * 929u);
    std::set<std::string_view> triples;
    for (std::size_t v = 0; v < 929; ++v) triples.insert(table.substr(3 * v, 3));
    EXPECT_EQ(triples.size(), 929u) << "two codewords share a triple";
    EXPECT_EQ(table.find_first_not_of(kGlyphAlphabet), std::string_view::npos);
  }
  EXPECT_EQ(GlyphTables[0].substr(0, 3), "urA");
  EXPECT_EQ(GlyphTables[0].substr(3, 3), "xfs");
  EXPECT_EQ(GlyphTables[1].substr(0, 3), "ypk");
  EXPECT_EQ(GlyphTables[2].substr(0, 3), "pjk");
}

}  // namespace
}  // namespace halvorin::pdf417
