// The descriptions of the GS1 encoders' refusals, one per kind of fault, in the wording of the
// library's other errors; the detail of each names the AI and the position.
#pragma once

#include <string_view>

namespace halvorin::symbologies::gs1 {

inline constexpr std::u16string_view kGs1128Source = u"GS1-128";
inline constexpr std::u16string_view kSsccSource = u"SSCC-18";

inline constexpr std::u16string_view kNoData = u"No Data Found in Bar Text";
inline constexpr std::u16string_view kAiExpected = u"Application Identifier Expected in Bar Text";
inline constexpr std::u16string_view kUnknownAi = u"Unknown Application Identifier in Bar Text";
inline constexpr std::u16string_view kWrongLength =
    u"Wrong Data Length for an Application Identifier";
inline constexpr std::u16string_view kInvalidCharacter = u"An Invalid Character Found in Bar Text";
inline constexpr std::u16string_view kWrongCheckDigit = u"Wrong Check Digit in Bar Text";
inline constexpr std::u16string_view kInvalidDate = u"Invalid Date or Time in Bar Text";
inline constexpr std::u16string_view kInvalidValue = u"Invalid Data for an Application Identifier";
inline constexpr std::u16string_view kTooLong = u"Bar Text Too Long for a GS1-128 Symbol";
inline constexpr std::u16string_view kSsccLength = u"Should be 17 or 18 Digit Numbers";

}  // namespace halvorin::symbologies::gs1
