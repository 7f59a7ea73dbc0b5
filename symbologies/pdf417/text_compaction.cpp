#include "symbologies/pdf417/text_compaction.h"

#include <array>
#include <bit>
#include <vector>

#include "runtime/checked.h"
#include "symbologies/pdf417/text_compaction_table.h"

namespace halvorin::pdf417 {
namespace {

// The shifts: one character from another sub-mode, then back to the current one.
constexpr std::int16_t kAlphaShift = 27;  // from Lower
constexpr std::int16_t kPunctuationShift = 29;
// An odd count of values is completed with this one: a shift with nothing after it, or a latch
// back to Alpha, both harmless at the end of a run.
constexpr std::int16_t kPad = 29;

// The latch values from one sub-mode (row) to another (column), both in the order Alpha, Lower,
// Mixed, Punctuation. Some pairs have no latch of their own and go through a third sub-mode.
struct Latch {
  std::size_t count;
  std::array<std::int16_t, 2> values;
};
constexpr Latch kLatches[4][4] = {
    {{0, {}}, {1, {27}}, {1, {28}}, {2, {28, 25}}},
    {{2, {28, 28}}, {0, {}}, {1, {28}}, {2, {28, 25}}},
    {{1, {28}}, {1, {27}}, {0, {}}, {1, {25}}},
    {{1, {29}}, {2, {29, 27}}, {2, {29, 28}}, {0, {}}},
};

std::size_t indexOf(std::int16_t subMode) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(subMode)));
}

// The sub-mode a latch goes to: the first that holds the character.
std::int16_t latchTarget(std::int16_t set) {
  for (std::int16_t subMode : {kAlpha, kLower, kMixed, kPunctuation}) {
    if ((set & subMode) != 0) return subMode;
  }
  return kAlpha;  // unreachable: every character of a text run has a sub-mode
}

class TextValueList {
 public:
  // A character needs at most three values: a latch of two, then its own.
  explicit TextValueList(std::size_t characters) { values_.reserve(3 * characters + 1); }
  void append(std::int16_t value) {
    digits_ = runtime::checkedAdd(digits_, std::int16_t{2});
    values_.push_back(value);
  }
  std::vector<std::int16_t>& values() { return values_; }

 private:
  std::int16_t digits_ = 0;  // two decimal digits per value
  std::vector<std::int16_t> values_;
};

void appendLatch(std::int16_t from, std::int16_t to, TextValueList& TextValues) {
  const Latch& latch = kLatches[indexOf(from)][indexOf(to)];
  for (std::size_t i = 0; i < latch.count; ++i) TextValues.append(latch.values[i]);
}

}  // namespace

void writeTextRun(std::span<const std::uint8_t> codes, bool firstRun, Codewords& CodewordText) {
  std::vector<TextChar> TextChars;
  TextChars.reserve(codes.size());
  for (std::uint8_t code : codes) TextChars.push_back(LookupTextChar(code));

  std::int16_t CurrentSubMode = kAlpha;
  TextValueList TextValues(TextChars.size());
  for (std::size_t i = 0; i < TextChars.size(); ++i) {
    const auto [set, value] = TextChars[i];
    if ((set & CurrentSubMode) != 0) {
      TextValues.append(value);
      continue;
    }
    // A shift serves one character only, so it is worth it when the next one would not stay in
    // the character's sub-modes anyway.
    const bool shiftCandidate = i + 1 == TextChars.size() || (set & TextChars[i + 1].set) == 0;
    if (shiftCandidate && (set & kAlpha) != 0 && CurrentSubMode == kLower) {
      TextValues.append(kAlphaShift);
    } else if (shiftCandidate && (set & kPunctuation) != 0) {
      TextValues.append(kPunctuationShift);
    } else {
      const std::int16_t target = latchTarget(set);
      appendLatch(CurrentSubMode, target, TextValues);
      CurrentSubMode = target;
    }
    TextValues.append(value);
  }
  if (TextValues.values().size() % 2 != 0) TextValues.append(kPad);

  if (!firstRun) CodewordText.push_back(kTextLatch);
  const std::vector<std::int16_t>& values = TextValues.values();
  for (std::size_t i = 0; i < values.size(); i += 2) {
    CodewordText.push_back(static_cast<Codeword>(30 * values[i] + values[i + 1]));
  }
}

}  // namespace halvorin::pdf417
