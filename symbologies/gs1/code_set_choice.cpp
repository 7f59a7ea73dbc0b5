#include "symbologies/gs1/code_set_choice.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <stdexcept>

#include "symbologies/code128/code128_patterns.h"

namespace halvorin::symbologies::gs1 {
namespace {

using code128::patterns::kCodeA;
using code128::patterns::kCodeB;
using code128::patterns::kCodeC;
using code128::patterns::kFnc1;
using code128::patterns::kShift;
using code128::patterns::kStartA;
using code128::patterns::kStartB;
using code128::patterns::kStartC;

enum Set : std::size_t { A = 0, B = 1, C = 2 };
// The order in which equal choices are taken.
constexpr std::array<Set, 3> kPreference = {C, B, A};
constexpr int kNever = INT_MAX / 4;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool inA(int c) { return c >= 0 && c < 96; }
bool inB(int c) { return c >= 32 && c < 128; }
int valueInA(int c) { return c >= 32 ? c - 32 : c + 64; }
int valueInB(int c) { return c - 32; }

int switchTo(Set set) { return set == A ? kCodeA : set == B ? kCodeB : kCodeC; }

// One step from position i in code set `set` without a switch first: the values it writes, how
// many characters it consumes.
struct Step {
  std::array<int, 2> values{};
  int count = 0;             // values written
  std::size_t consumed = 0;  // 0: the character cannot be written in `set`
};

Step step(std::span<const int> message, std::size_t i, Set set) {
  const int c = message[i];
  if (c == kFnc1Character) return {{kFnc1, 0}, 1, 1};
  if (set == C) {
    if (i + 1 < message.size() && isDigit(c) && isDigit(message[i + 1])) {
      return {{(c - '0') * 10 + (message[i + 1] - '0'), 0}, 1, 2};
    }
    return {};
  }
  const bool here = set == A ? inA(c) : inB(c);
  if (here) return {{set == A ? valueInA(c) : valueInB(c), 0}, 1, 1};
  const bool there = set == A ? inB(c) : inA(c);
  if (there) return {{kShift, set == A ? valueInB(c) : valueInA(c)}, 2, 1};
  return {};
}

}  // namespace

std::vector<int> chooseCodeSets(std::span<const int> message) {
  const std::size_t n = message.size();
  // cost[i][s]: the fewest values that write message[i..] when the symbol is in code set s there.
  std::vector<std::array<int, 3>> cost(n + 1, {0, 0, 0});
  const auto direct = [&](std::size_t i, Set set) {
    const Step s = step(message, i, set);
    return s.consumed == 0 ? kNever : s.count + cost[i + s.consumed][set];
  };
  for (std::size_t i = n; i-- > 0;) {
    for (const Set set : kPreference) {
      int best = direct(i, set);
      for (const Set other : kPreference) {
        if (other != set) best = std::min(best, 1 + direct(i, other));
      }
      cost[i][set] = best;
    }
  }

  std::vector<int> values;
  Set set = C;
  {
    int best = kNever;
    for (const Set start : kPreference) {
      const int total = n == 0 ? 0 : direct(0, start);
      if (total < best) {
        best = total;
        set = start;
      }
    }
  }
  values.push_back(set == A ? kStartA : set == B ? kStartB : kStartC);
  for (std::size_t i = 0; i < n;) {
    if (direct(i, set) != cost[i][set]) {
      for (const Set other : kPreference) {
        if (other != set && 1 + direct(i, other) == cost[i][set]) {
          values.push_back(switchTo(other));
          set = other;
          break;
        }
      }
    }
    const Step s = step(message, i, set);
    if (s.consumed == 0) throw std::invalid_argument("a character that Code 128 cannot write");
    values.insert(values.end(), s.values.begin(), s.values.begin() + s.count);
    i += s.consumed;
  }
  return values;
}

}  // namespace halvorin::symbologies::gs1
