// Interleaved 2 of 5: each digit is five elements, two of them wide; a pair of digits is drawn
// as the first digit's bars interleaved with the second digit's spaces.
#pragma once

#include <array>
#include <string_view>

namespace halvorin::symbologies::itf {

// 'n' narrow, 'w' wide, for the digits 0 to 9.
inline constexpr std::array<std::string_view, 10> kDigitElements = {
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};

// Narrow bar, narrow space, narrow bar, narrow space.
inline constexpr std::string_view kStartElements = "nnnn";
// Wide bar, narrow space, narrow bar.
inline constexpr std::string_view kStopElements = "wnn";

// A wide element is three modules: the widest ratio the standard allows, and a whole number of
// modules so that every edge falls on a module.
inline constexpr int kWideModules = 3;

}  // namespace halvorin::symbologies::itf
