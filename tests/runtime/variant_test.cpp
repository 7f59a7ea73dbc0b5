#include "halvorin/runtime/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <thread>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/checked.h"
#include "runtime/error_info.h"
#include "support/error_number.h"

namespace halvorin::runtime {
namespace {

using halvorin::testing::errorNumberOf;
using halvorin::testing::errorRaisedBy;

TEST(Variant, NamesItsTypes) {
  EXPECT_EQ(typeName(Variant().type()), "Empty");
  EXPECT_EQ(typeName(Variant::null().type()), "Null");
  EXPECT_EQ(typeName(Variant(std::int16_t{1}).type()), "Integer");
  EXPECT_EQ(typeName(Variant(1).type()), "Long");
  EXPECT_EQ(typeName(Variant(1.0f).type()), "Single");
  EXPECT_EQ(typeName(Variant(1.0).type()), "Double");
  EXPECT_EQ(typeName(Variant(u"x").type()), "String");
  EXPECT_EQ(typeName(Variant(true).type()), "Boolean");
  EXPECT_EQ(typeName(Variant::nothing().type()), "Object");
  EXPECT_EQ(typeName(Variant::missing().type()), "Missing");
}

struct IntegerCase {
  Variant value;
  int expected;  // the Integer it gives when there is no error
  int error;     // the error number, or 0
};

class ToIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTest, CoercesLikeTheRuntime) {
  const auto& c = GetParam();
  int got = 0;
  EXPECT_EQ(errorNumberOf([&] { got = c.value.toInteger(); }), c.error);
  if (c.error == 0) {
    EXPECT_EQ(got, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coercions, ToIntegerTest,
    ::testing::Values(IntegerCase{Variant(), 0, 0}, IntegerCase{Variant(2.5), 2, 0},
                      IntegerCase{Variant(3.5), 4, 0}, IntegerCase{Variant(-2.5), -2, 0},
                      IntegerCase{Variant(32767.4), 32767, 0}, IntegerCase{Variant(32767.5), 0, 6},
                      IntegerCase{Variant(40000), 0, 6}, IntegerCase{Variant(true), -1, 0},
                      IntegerCase{Variant(u" 12 "), 12, 0}, IntegerCase{Variant(u"1e2"), 100, 0},
                      IntegerCase{Variant(u"twelve"), 0, 13}, IntegerCase{Variant(u""), 0, 13},
                      IntegerCase{Variant::null(), 0, 94}, IntegerCase{Variant::nothing(), 0, 13},
                      IntegerCase{Variant(std::nan("")), 0, 6}));

TEST(Variant, ConvertsToTextAndBack) {
  EXPECT_EQ(Variant(std::int16_t{-3}).toString(), u"-3");
  EXPECT_EQ(Variant(0.5).toString(), u"0.5");
  EXPECT_EQ(Variant(true).toString(), u"True");
  EXPECT_EQ(Variant().toString(), u"");
  EXPECT_EQ(Variant(u"False").toBoolean(), false);
  EXPECT_EQ(Variant(u"true").toBoolean(), true);
  EXPECT_EQ(Variant(2).toBoolean(), true);
  EXPECT_EQ(errorNumberOf([] { (void)Variant(1).toObject(); }), 13);
  EXPECT_EQ(errorNumberOf([] { (void)Variant(1e300).toSingle(); }), 6);
}

TEST(Checked, RaisesOverflowInsteadOfWrapping) {
  EXPECT_EQ(checkedAdd<std::int16_t>(32766, 1), 32767);
  EXPECT_EQ(errorNumberOf([] { (void)checkedAdd<std::int16_t>(32767, 1); }), 6);
  EXPECT_EQ(errorNumberOf([] { (void)checkedSub<std::int16_t>(-32768, 1); }), 6);
  EXPECT_EQ(errorNumberOf([] { (void)checkedMul<std::int32_t>(65536, 32768); }), 6);
  EXPECT_EQ(errorNumberOf([] { (void)checkedNarrow<std::int16_t>(std::size_t{32768}); }), 6);
  EXPECT_EQ(checkedNarrow<std::int16_t>(std::int32_t{-32768}), -32768);
  EXPECT_EQ(errorNumberOf([] { (void)checkedReal(HUGE_VAL); }), 6);
}

TEST(Checked, RoundsHalvesToEven) {
  EXPECT_EQ(roundToInteger<std::int32_t>(22.5), 22);
  EXPECT_EQ(roundToInteger<std::int32_t>(24.75), 25);
  EXPECT_EQ(roundToInteger<std::int32_t>(23.5), 24);
  EXPECT_EQ(roundToInteger<std::int32_t>(-0.5), 0);
  EXPECT_EQ(errorNumberOf([] { (void)roundToInteger<std::int32_t>(2147483647.5); }), 6);
}

TEST(Error, CarriesNumberSourceAndDescription) {
  struct Case {
    const char* what;
    std::function<void()> code;
    std::int32_t number;
    std::u16string source, description;
  };
  const Case cases[] = {
      {"a runtime error", [] { raise(RuntimeError::SubscriptOutOfRange); }, 9, u"Halvorin",
       u"Subscript out of range"},
      {"an error of the library's own",
       [] { raiseObjectError(u"Bar 39", u"An Invalid Character Found in Bar Text"); },
       -2147220991,  // &H80040201
       u"Bar 39", u"An Invalid Character Found in Bar Text"},
  };
  for (const Case& c : cases) {
    const std::optional<Error> e = errorRaisedBy(c.code);
    ASSERT_TRUE(e) << c.what << ": nothing raised";
    EXPECT_EQ(e->number(), c.number) << c.what;
    EXPECT_EQ(e->source(), c.source) << c.what;
    EXPECT_EQ(e->description(), c.description) << c.what;
    EXPECT_EQ(e->what(), toUtf8(c.description)) << c.what;
  }
}

TEST(ErrorInfo, IsTakenOnceAndOnlyOnTheThreadThatLeftIt) {
  setErrorInfo(Error(70, u"Halvorin", u"Permission denied"));
  std::optional<Error> elsewhere = Error(1, u"x", u"not taken");
  std::thread([&] { elsewhere = takeErrorInfo(); }).join();
  EXPECT_FALSE(elsewhere);
  const std::optional<Error> taken = takeErrorInfo();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->number(), 70);
  EXPECT_EQ(taken->description(), u"Permission denied");
  EXPECT_FALSE(takeErrorInfo());
  setErrorInfo(Error(70, u"Halvorin", u"Permission denied"));
  clearErrorInfo();
  EXPECT_FALSE(takeErrorInfo());
}

}  // namespace
}  // namespace halvorin::runtime
