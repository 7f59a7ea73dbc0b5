#include "symbologies/code39/code39_tables.h"

#include <array>
#include <initializer_list>

namespace halvorin::code39 {
namespace {

constexpr std::size_t kValueCount = 44;
static_assert(kCharSet39.size() == kValueCount);

// Which of a character's elements are wide. Bars are numbered 1 to 5 and spaces 1 to 4 from
// the left; bit k - 1 of a mask stands for element k.
struct Encodation {
  std::uint8_t wideBars = 0;
  std::uint8_t wideSpaces = 0;
};

constexpr std::uint8_t elements(std::initializer_list<int> numbers) {
  std::uint8_t mask = 0;
  for (const int k : numbers) mask = static_cast<std::uint8_t>(mask | (1u << (k - 1)));
  return mask;
}

// Forty characters have two wide bars and one wide space; their wide bars go by a digit d.
constexpr std::array<std::uint8_t, 10> kWideBarsOfDigit = {
    elements({3, 4}),  // d = 0
    elements({1, 5}), elements({2, 5}), elements({1, 2}), elements({3, 5}), elements({1, 3}),
    elements({2, 3}), elements({4, 5}), elements({1, 4}), elements({2, 4}),
};

// Those forty come in four groups of ten that share their wide space. Within a group the
// characters take d = 1 to 9 and then 0, in the order written here (so the digits "1" to "9"
// and "0" take their own d).
struct WideSpaceGroup {
  std::u16string_view characters;
  int wideSpace;
};
constexpr std::array<WideSpaceGroup, 4> kWideSpaceGroups = {{
    {u"1234567890", 2},
    {u"ABCDEFGHIJ", 3},
    {u"KLMNOPQRST", 4},
    {u"UVWXYZ-. *", 1},
}};

// The other four have five narrow bars and three wide spaces.
struct AllNarrowBars {
  char16_t character;
  std::uint8_t wideSpaces;
};
constexpr std::array<AllNarrowBars, 4> kAllNarrowBars = {{
    {u'$', elements({1, 2, 3})},
    {u'/', elements({1, 2, 4})},
    {u'+', elements({1, 3, 4})},
    {u'%', elements({2, 3, 4})},
}};

constexpr Encodation encodationOf(char16_t c) {
  for (const WideSpaceGroup& group : kWideSpaceGroups) {
    const std::size_t i = group.characters.find(c);
    if (i != std::u16string_view::npos) {
      return {kWideBarsOfDigit[(i + 1) % 10], elements({group.wideSpace})};
    }
  }
  for (const AllNarrowBars& entry : kAllNarrowBars) {
    if (entry.character == c) return {0, entry.wideSpaces};
  }
  throw "a character without an encodation";  // stops the compilation
}

// The nine elements left to right, bar first, a narrow one as one module and a wide one as two.
constexpr std::array<char16_t, kPatternModules> patternOf(Encodation e) {
  std::array<char16_t, kPatternModules> modules{};
  std::size_t at = 0;
  for (int element = 0; element < 9; ++element) {
    const bool bar = element % 2 == 0;
    const int number = element / 2 + 1;  // bar 1 to 5, space 1 to 4
    const std::uint8_t mask = bar ? e.wideBars : e.wideSpaces;
    const int width = (mask >> (number - 1)) & 1 ? 2 : 1;
    for (int m = 0; m < width; ++m) {
      if (at == modules.size()) throw "a pattern longer than 12 modules";
      modules[at++] = bar ? u'1' : u'0';
    }
  }
  if (at != modules.size()) throw "a pattern shorter than 12 modules";
  return modules;
}

constexpr auto kPatternStorage = [] {
  std::array<std::array<char16_t, kPatternModules>, kValueCount> patterns{};
  for (std::size_t v = 0; v < kValueCount; ++v)
    patterns[v] = patternOf(encodationOf(kCharSet39[v]));
  return patterns;
}();

constexpr auto kSymbolPatterns = [] {
  std::array<std::u16string_view, kValueCount> views{};
  for (std::size_t v = 0; v < kValueCount; ++v) {
    views[v] = std::u16string_view(kPatternStorage[v].data(), kPatternModules);
  }
  return views;
}();

static_assert(kSymbolPatterns[0] == u"101001101101");           // "0"
static_assert(kSymbolPatterns[10] == u"110101001011");          // "A"
static_assert(kSymbolPatterns[39] == u"100100100101");          // "$"
static_assert(kSymbolPatterns[kStartStop] == u"100101101101");  // "*"

}  // namespace

namespace {

// The value of each character below 128 (kNotInSet for those outside the set).
constexpr std::uint8_t kNotInSet = 0xFF;
constexpr std::array<std::uint8_t, 128> kValueOf = [] {
  std::array<std::uint8_t, 128> values{};
  values.fill(kNotInSet);
  for (std::size_t v = 0; v < kCharSet39.size(); ++v) {
    values[kCharSet39[v]] = static_cast<std::uint8_t>(v);
  }
  return values;
}();

}  // namespace

std::size_t positionInCharSet(const Code39State& state, char16_t c) noexcept {
  if (state.CharSet39.data() != kCharSet39.data() || state.CharSet39.size() != kCharSet39.size()) {
    return state.CharSet39.find(c);
  }
  if (c >= kValueOf.size() || kValueOf[c] == kNotInSet) return std::u16string_view::npos;
  return kValueOf[c];
}

void BuildCode39Table(Code39State& state) {
  state.CharSet39 = kCharSet39;
  state.SymbolPatterns = kSymbolPatterns;
}

}  // namespace halvorin::code39
