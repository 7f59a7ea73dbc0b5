// Splitting a text into runs of one compaction mode, and the reviews that let short runs be
// absorbed by their neighbours where a mode switch would cost more than it saves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace halvorin::pdf417 {

struct Run {
  std::int16_t length = 0;  // in characters
  std::int16_t mode = 0;    // the latch codeword of its mode: 900 text, 901 byte, 902 numeric
  friend bool operator==(const Run&, const Run&) = default;
};

// The runs cover the text in order. Merging lowers RunCount and leaves the table's size alone:
// only the first RunCount entries are in use.
struct RunTable {
  std::vector<Run> Runs;
  std::int16_t RunCount = 0;
};

// The mode of one character code: digits numeric, the text set text, everything else byte.
std::int16_t ClassifyChar(std::uint8_t code);

// One run per stretch of characters of one mode. Positions and lengths are 16-bit: a text whose
// last position has no 16-bit successor (more than 32766 characters) raises the overflow error.
RunTable splitRuns(std::span<const std::uint8_t> codes);

// Digit runs too short to pay for the numeric latch join the mode of their neighbours.
void reviewNumericRuns(RunTable& table);

// Joins neighbouring runs of equal mode.
void MergeRuns(RunTable& table);

// Text runs too short to pay for leaving byte compaction become bytes; the first run stays.
void reviewTextRuns(RunTable& table);

// Splitting and both reviews, each followed by a merge: the runs as they are encoded.
RunTable buildRuns(std::span<const std::uint8_t> codes);

}  // namespace halvorin::pdf417
