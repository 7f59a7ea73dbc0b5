#include "glyph_reader.h"

#include <string_view>

#include "pdf417/glyph_tables.h"

namespace halvorin::pdf417::test {

std::optional<std::vector<Codewords>> readGlyphString(const std::u16string& glyphs) {
  std::vector<Codewords> rows;
  std::u16string_view rest = glyphs;
  while (!rest.empty()) {
    const std::size_t end = rest.find(u"\r\n");
    if (end == std::u16string_view::npos) return std::nullopt;
    std::u16string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    if (line.size() < 3 || line.substr(0, 2) != u"+*" || line.back() != u'-') return std::nullopt;
    line = line.substr(2, line.size() - 3);
    if (line.size() % 4 != 0) return std::nullopt;

    const std::string_view table = GlyphTables[rows.size() % 3];
    Codewords row;
    for (std::size_t at = 0; at < line.size(); at += 4) {
      if (line[at + 3] != u'*') return std::nullopt;
      const std::string triple{static_cast<char>(line[at]), static_cast<char>(line[at + 1]),
                               static_cast<char>(line[at + 2])};
      std::size_t found = table.find(triple);
      while (found != std::string_view::npos && found % 3 != 0)
        found = table.find(triple, found + 1);
      if (found == std::string_view::npos) return std::nullopt;
      row.push_back(static_cast<Codeword>(found / 3));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace halvorin::pdf417::test
