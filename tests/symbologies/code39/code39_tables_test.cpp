// The patterns built by the encodation rule, checked against the standard's character table.
#include "symbologies/code39/code39_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace halvorin::code39 {
namespace {

// The standard's encodation of the 44 characters in value order: the nine elements (bar,
// space, bar, ... bar), 1 for a wide element and 0 for a narrow one.
constexpr std::array<std::string_view, 44> kStandardElements = {
    "000110100", "100100001", "001100001", "101100000", "000110001",  // 0 to 4
    "100110000", "001110000", "000100101", "100100100", "001100100",  // 5 to 9
    "100001001", "001001001", "101001000", "000011001", "100011000",  // A to E
    "001011000", "000001101", "100001100", "001001100", "000011100",  // F to J
    "100000011", "001000011", "101000010", "000010011", "100010010",  // K to O
    "001010010", "000000111", "100000110", "001000110", "000010110",  // P to T
    "110000001", "011000001", "111000000", "010010001", "110010000",  // U to Y
    "011010000", "010000101", "110000100", "011000100",               // Z - . space
    "010101000", "010100010", "010001010", "000101010",               // $ / + %
    "010010100",                                                      // *
};

// The elements at 2 to 1: a wide element as two modules, a narrow one as one.
std::u16string modulesOf(std::string_view elements) {
  std::u16string modules;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const char16_t module = i % 2 == 0 ? u'1' : u'0';
    modules.append(elements[i] == '1' ? 2 : 1, module);
  }
  return modules;
}

Code39State built() {
  Code39State state;
  BuildCode39Table(state);
  return state;
}

TEST(Code39Tables, HoldTheFortyFourCharactersInValueOrder) {
  const Code39State state = built();
  EXPECT_EQ(state.CharSet39, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
  ASSERT_EQ(state.SymbolPatterns.size(), 44u);
  EXPECT_EQ(state.CharSet39[static_cast<std::size_t>(kStartStop)], u'*');
}

TEST(Code39Tables, EveryPatternIsTheStandardsEncodationAtTwoToOne) {
  const Code39State state = built();
  for (std::size_t v = 0; v < kStandardElements.size(); ++v) {
    EXPECT_EQ(state.SymbolPatterns[v], modulesOf(kStandardElements[v]))
        << "value " << v << " '" << static_cast<char>(state.CharSet39[v]) << "'";
  }
}

TEST(Code39Tables, GiveTheExamplePatterns) {
  const Code39State state = built();
  const auto patternOf = [&](char16_t c) { return state.SymbolPatterns[state.CharSet39.find(c)]; };
  EXPECT_EQ(patternOf(u'0'), u"101001101101");
  EXPECT_EQ(patternOf(u'A'), u"110101001011");
  EXPECT_EQ(patternOf(u'$'), u"100100100101");
  EXPECT_EQ(patternOf(u'*'), u"100101101101");
}

TEST(Code39Tables, EveryPatternIsFiveBarsAndFourSpacesWithThreeWide) {
  const Code39State state = built();
  std::set<std::u16string_view> seen;
  for (std::size_t v = 0; v < state.SymbolPatterns.size(); ++v) {
    const std::u16string_view p = state.SymbolPatterns[v];
    SCOPED_TRACE("value " + std::to_string(v));
    ASSERT_EQ(p.size(), kPatternModules);
    ASSERT_EQ(p.find_first_not_of(u"01"), std::u16string_view::npos);
    // Split into runs of equal modules: the elements.
    std::vector<std::size_t> widths;
    std::u16string kinds;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (i == 0 || p[i] != p[i - 1]) {
        widths.push_back(0);
        kinds.push_back(p[i]);
      }
      ++widths.back();
    }
    EXPECT_EQ(kinds, u"101010101");  // alternating, a bar at each end
    int wide = 0;
    for (const std::size_t w : widths) {
      EXPECT_TRUE(w == 1 || w == 2);
      wide += w == 2;
    }
    EXPECT_EQ(wide, 3);
    EXPECT_TRUE(seen.insert(p).second) << "a pattern used twice";
  }
}

}  // namespace
}  // namespace halvorin::code39
