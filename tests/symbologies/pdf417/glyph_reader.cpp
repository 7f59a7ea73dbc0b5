#include "glyph_reader.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "symbologies/pdf417/glyph_tables.h"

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

namespace {

// The three values the row indicators carry between them, read back as a scanner reads them:
// every row states its row group (30 times the group, added to both its indicators) and two of
// the values, which two by its cluster. Rows of cluster 0 carry (rows - 1) div 3 on the left and
// columns - 1 on the right; cluster 3 carries 3 level + (rows - 1) mod 3 on the left and
// (rows - 1) div 3 on the right; cluster 6 columns - 1 on the left and 3 level + (rows - 1) mod 3
// on the right.
struct StatedDimensions {
  int rowGroups = -1;     // (rows - 1) div 3
  int levelAndRest = -1;  // 3 level + (rows - 1) mod 3
  int lastColumn = -1;    // columns - 1

  // Takes what row `row` states; why it cannot (another group, or a value that contradicts an
  // earlier row), or empty.
  std::string take(int row, int left, int right) {
    const int base = 30 * (row / 3);
    if (left < base || left >= base + 30 || right < base || right >= base + 30) {
      return "row " + std::to_string(row) + " has the indicators " + std::to_string(left) +
             " and " + std::to_string(right) + ", outside its row group " + std::to_string(base) +
             " to " + std::to_string(base + 29);
    }
    int* leftValue = &rowGroups;
    int* rightValue = &lastColumn;
    if (row % 3 == 1) {
      leftValue = &levelAndRest;
      rightValue = &rowGroups;
    } else if (row % 3 == 2) {
      leftValue = &lastColumn;
      rightValue = &levelAndRest;
    }
    for (const auto& [value, stated] :
         {std::pair{leftValue, left - base}, {rightValue, right - base}}) {
      if (*value >= 0 && *value != stated) {
        return "row " + std::to_string(row) + " has the indicators " + std::to_string(left) +
               " and " + std::to_string(right) + ", which contradict the rows above it";
      }
      *value = stated;
    }
    return "";
  }
};

// The codewords as a polynomial, highest power first, evaluated at x modulo 929.
int evaluate(const Codewords& codewords, int x) {
  std::int64_t value = 0;
  for (const Codeword c : codewords) value = (value * x + c) % kModulus;
  return static_cast<int>(value);
}

}  // namespace

SymbolReading readSymbol(const std::u16string& glyphs) {
  SymbolReading out;
  const auto rows = readGlyphString(glyphs);
  if (!rows) {
    out.fault = "the glyph string is not rows of glyphs of their clusters";
    return out;
  }
  out.rows = static_cast<int>(rows->size());
  if (out.rows < 3 || out.rows > 90) {
    out.fault = "a symbol has 3 to 90 rows, not " + std::to_string(out.rows);
    return out;
  }
  const std::size_t width = rows->front().size();
  if (width < 3 || width > 32) {
    out.fault = "a row holds 1 to 30 data codewords and two indicators";
    return out;
  }
  out.columns = static_cast<int>(width) - 2;
  for (const Codewords& row : *rows) {
    if (row.size() != width) {
      out.fault = "the rows differ in length";
      return out;
    }
    out.codewords.insert(out.codewords.end(), row.begin() + 1, row.end() - 1);
  }
  // The length descriptor counts itself, the data and the padding; the rest is error correction,
  // 2^(level+1) codewords.
  const std::size_t total = out.codewords.size();
  const std::size_t counted = out.codewords.front();
  if (counted < 1 || counted >= total) {
    out.fault = "the length descriptor " + std::to_string(counted) + " leaves no error correction";
    return out;
  }
  const std::size_t correction = total - counted;
  out.level = -1;
  for (int level = 0; level <= 8; ++level) {
    if (correction == (std::size_t{2} << level)) out.level = level;
  }
  if (out.level < 0) {
    out.fault = std::to_string(correction) + " error-correction codewords are no level's";
    return out;
  }
  // The dimensions the indicators state must be the ones the symbol has.
  StatedDimensions stated;
  for (int i = 0; i < out.rows; ++i) {
    const Codewords& row = (*rows)[static_cast<std::size_t>(i)];
    out.fault = stated.take(i, row.front(), row.back());
    if (!out.fault.empty()) return out;
  }
  const int statedRows = 3 * stated.rowGroups + stated.levelAndRest % 3 + 1;
  const int statedLevel = stated.levelAndRest / 3;
  const int statedColumns = stated.lastColumn + 1;
  if (statedRows != out.rows || statedColumns != out.columns || statedLevel != out.level) {
    out.fault = "the row indicators state " + std::to_string(statedRows) + " rows, " +
                std::to_string(statedColumns) + " columns and level " +
                std::to_string(statedLevel) + " of a symbol of " + std::to_string(out.rows) +
                " rows, " + std::to_string(out.columns) + " columns and level " +
                std::to_string(out.level);
    return out;
  }
  // A valid symbol's polynomial vanishes at the generator's roots 3, 3^2, ..., 3^k.
  int root = 1;
  for (std::size_t j = 1; j <= correction; ++j) {
    root = root * 3 % kModulus;
    if (evaluate(out.codewords, root) != 0) {
      out.fault = "the error-correction codewords leave a syndrome at 3^" + std::to_string(j);
      return out;
    }
  }
  out.data.assign(out.codewords.begin() + 1,
                  out.codewords.begin() + static_cast<std::ptrdiff_t>(counted));
  return out;
}

}  // namespace halvorin::pdf417::test
