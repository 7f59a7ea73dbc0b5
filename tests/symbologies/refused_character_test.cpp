// How every encoder beyond the component's five names a character it refuses: by its position in
// characters and its code point, and a control character by its code point alone, never written
// out (a C1 control such as U+009B is an escape sequence to a terminal that shows the message).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "symbologies/encode_error.h"
#include "symbologies/gs1/encode_gs1_128.h"
#include "symbologies/itf/encode_itf14.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"

namespace halvorin::symbologies {
namespace {

struct Case {
  const char* name;
  std::function<LinearSymbol(std::string_view)> encode;
  std::string data;
  std::string named;  // how the detail names the character
  std::size_t position;
};

const Case kCases[] = {
    {"GS1-128, a C1 control", gs1::encodeGs1128,
     "(10)A\xC2\x9B"
     "B",
     "control character U+009B", 6},
    {"GS1-128, a C0 control", gs1::encodeGs1128, "(10)A\tB", "control character U+0009", 6},
    {"GS1-128, a letter it lacks", gs1::encodeGs1128, "(10)A\xC3\x84", "'\xC3\x84' (U+00C4)", 6},
    {"SSCC-18, a C1 control", gs1::encodeSscc18, "1234\xC2\x85", "control character U+0085", 5},
    {"ITF-14, a C1 control", [](std::string_view d) { return itf::encodeItf14(d); }, "12\xC2\x9B",
     "control character U+009B", 3},
    {"EAN-13, a C1 control", [](std::string_view d) { return upc::encodeEAN13(d); },
     "40063813339\xC2\x9B", "control character U+009B", 12},
    {"UPC-A, a C1 control", [](std::string_view d) { return upc::encodeUPCA(d); },
     "0360002914\xC2\x85", "control character U+0085", 11},
};

TEST(RefusedCharacter, IsNamedByItsCodePointAndPosition) {
  for (const Case& c : kCases) {
    try {
      (void)c.encode(c.data);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const EncodeError& e) {
      EXPECT_THAT(e.detail(),
                  ::testing::HasSubstr(c.named + " at position " + std::to_string(c.position)))
          << c.name;
      EXPECT_EQ(e.position(), c.position) << c.name;
      // No C1 control's bytes (0xC2 0x80 to 0x9F) in what a person reads.
      for (std::size_t i = 0; i + 1 < e.detail().size(); ++i) {
        const auto second = static_cast<unsigned char>(e.detail()[i + 1]);
        EXPECT_FALSE(static_cast<unsigned char>(e.detail()[i]) == 0xC2 && second < 0xA0)
            << c.name << ": a control character written out";
      }
    }
  }
}

}  // namespace
}  // namespace halvorin::symbologies
