// Module patterns as the component's modules hold them, UTF-16 strings ('1' a bar module, '0' a
// space), made when the library is compiled from their one definition in bytes, which the
// encoders beyond the component use as it is.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace halvorin::symbologies {

// The characters of `Count` patterns of at most `Longest` modules each, and each one's length.
template <std::size_t Count, std::size_t Longest>
struct WidePatternStorage {
  std::array<std::array<char16_t, Longest>, Count> characters{};
  std::array<std::size_t, Count> sizes{};
};

struct SameCharacter {
  constexpr char16_t operator()(char c) const { return static_cast<char16_t>(c); }
};

// Every character of `patterns` through `convert` (as it is, by default). A pattern longer than
// `Longest` stops the compilation.
template <std::size_t Longest, std::size_t Count, typename Convert = SameCharacter>
constexpr WidePatternStorage<Count, Longest> widenPatterns(
    const std::array<std::string_view, Count>& patterns, Convert convert = {}) {
  WidePatternStorage<Count, Longest> storage;
  for (std::size_t i = 0; i < Count; ++i) {
    if (patterns[i].size() > Longest) throw "a pattern longer than its storage";
    for (std::size_t m = 0; m < patterns[i].size(); ++m) {
      storage.characters[i][m] = convert(patterns[i][m]);
    }
    storage.sizes[i] = patterns[i].size();
  }
  return storage;
}

// The stored patterns as views, which live as long as `storage` (a constexpr variable: always).
template <std::size_t Count, std::size_t Longest>
constexpr std::array<std::u16string_view, Count> viewsOf(
    const WidePatternStorage<Count, Longest>& storage) {
  std::array<std::u16string_view, Count> views{};
  for (std::size_t i = 0; i < Count; ++i) {
    views[i] = std::u16string_view(storage.characters[i].data(), storage.sizes[i]);
  }
  return views;
}

}  // namespace halvorin::symbologies
