/*
 * Loads the codeword table from the source tree into one list per row cluster, and cuts a pattern
 * into the three letters that make the font draw it.
 */
#include "codeword_patterns.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace halvorin::fonts {

ClusterPatterns loadClusterPatterns() {
  std::ifstream table(HALVORIN_SOURCE_DIR "/data/pdf417-clusters.txt");
  if (!table) throw std::runtime_error("cannot read data/pdf417-clusters.txt");
  ClusterPatterns patterns;
  for (std::string text; std::getline(table, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    int cluster = -1;
    size_t value = 0;
    std::string pattern;
    fields >> cluster >> value >> pattern;
    if (cluster != 0 && cluster != 3 && cluster != 6) throw std::runtime_error("bad line: " + text);
    std::vector<std::string>& list = patterns[static_cast<size_t>(cluster / 3)];
    // A value must equal the number of entries read so far for its cluster, so a gap or duplicate
    // throws and the index is the codeword.
    if (value != list.size()) throw std::runtime_error("codewords out of order: " + text);
    list.push_back(pattern);
  }
  return patterns;
}

std::string glyphLettersFor(const std::string& pattern) {
  constexpr std::string_view kAlphabet = "ABCDEFabcdefghijklmnopqrstuvwxyz";
  std::string letters;
  for (size_t group = 0; group < 3; ++group) {
    // For "11101010111000000" the groups are 11010, 10111 and 00000, that is 26, 23 and 0, giving
    // "urA".
    letters += kAlphabet[std::stoul(pattern.substr(1 + 5 * group, 5), nullptr, 2)];
  }
  return letters;
}

}  // namespace halvorin::fonts
