// The generated AI table against the data file it was written from, and a few of its facts.
#include "symbologies/gs1/gs1_ai_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace halvorin::symbologies::gs1 {
namespace {

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, separator);) out.push_back(part);
  if (!line.empty() && line.back() == separator) out.emplace_back();
  return out;
}

TEST(Gs1AiTable, HoldsEveryAiOfTheDataFileAsItStands) {
  std::ifstream file(HALVORIN_SOURCE_DIR "/data/gs1-application-identifiers.txt");
  ASSERT_TRUE(file) << "cannot read data/gs1-application-identifiers.txt";
  std::size_t count = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> columns = split(line, '\t');
    ASSERT_EQ(columns.size(), 4u) << line;
    const std::vector<std::string> range = split(columns[0], '-');
    const std::string& first = range.front();
    const std::string& last = range.back();
    for (int ai = std::stoi(first); ai <= std::stoi(last); ++ai) {
      std::string name = std::to_string(ai);
      name.insert(0, first.size() - name.size(), '0');
      const AiEntry* entry = findApplicationIdentifier(name);
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_EQ(entry->predefinedLength, columns[1] == "yes") << name;
      EXPECT_EQ(entry->componentCount, split(columns[2], ' ').size()) << name;
      EXPECT_EQ(entry->title, columns[3]) << name;
      ++count;
    }
  }
  EXPECT_EQ(applicationIdentifiers().size(), count);
}

TEST(Gs1AiTable, IsInAscendingOrderWithoutRepeats) {
  const auto table = applicationIdentifiers();
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].ai, table[i].ai);
}

TEST(Gs1AiTable, KnowsTheShapeOfCommonAis) {
  struct Fact {
    const char* ai;
    bool predefined;
    int minLength, maxLength;
    CharacterSet set;
    std::uint16_t checks;  // of the first component
  };
  const Fact facts[] = {
      {"00", true, 18, 18, CharacterSet::Numeric, check::kCheckDigit},
      {"01", true, 14, 14, CharacterSet::Numeric, check::kCheckDigit},
      {"10", false, 1, 20, CharacterSet::Cset82, 0},
      {"17", true, 6, 6, CharacterSet::Numeric, check::kDateDayZero},
      {"3103", true, 6, 6, CharacterSet::Numeric, 0},
      {"3922", false, 1, 15, CharacterSet::Numeric, 0},
      {"414", true, 13, 13, CharacterSet::Numeric, check::kCheckDigit},
      {"7003", false, 10, 10, CharacterSet::Numeric, check::kDate},
      {"8003", false, 14, 30, CharacterSet::Numeric, check::kZero},
      {"8010", false, 1, 30, CharacterSet::Cset39, 0},
      {"8030", false, 1, 90, CharacterSet::Base64Url, 0},
      {"99", false, 1, 90, CharacterSet::Cset82, 0},
  };
  for (const Fact& fact : facts) {
    const AiEntry* entry = findApplicationIdentifier(fact.ai);
    ASSERT_NE(entry, nullptr) << fact.ai;
    EXPECT_EQ(entry->predefinedLength, fact.predefined) << fact.ai;
    EXPECT_EQ(entry->minLength(), fact.minLength) << fact.ai;
    EXPECT_EQ(entry->maxLength(), fact.maxLength) << fact.ai;
    EXPECT_EQ(entry->components[0].set, fact.set) << fact.ai;
    EXPECT_EQ(entry->components[0].checks, fact.checks) << fact.ai;
  }
  for (const char* unknown : {"04", "14", "3106", "999", "0", "01234", "", "4334"}) {
    EXPECT_EQ(findApplicationIdentifier(unknown), nullptr) << unknown;
  }
}

}  // namespace
}  // namespace halvorin::symbologies::gs1
