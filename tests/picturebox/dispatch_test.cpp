// The late-bound face of the box: member names without regard to case, 438 for anything it
// does not have, 450 for a wrong number of arguments.
#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

using runtime::Invoke;

struct CallCase {
  const char16_t* member;
  Invoke kind;
  std::size_t arguments;
  std::int32_t error;
};

const CallCase kCallCases[] = {
    {u"ScaleWidth", Invoke::Get, 0, kNoSuchMember},
    {u"DrawWidth", Invoke::Put, 1, kNoSuchMember},
    {u"Circle", Invoke::Call, 3, kNoSuchMember},
    {u"Refresh", Invoke::Call, 0, kNoSuchMember},
    {u"Image", Invoke::Put, 1, kNoSuchMember},  // read-only
    {u"Cls", Invoke::Put, 1, kNoSuchMember},    // a method
    {u"Line", Invoke::Call, 5, kWrongArgumentCount},
    {u"Line", Invoke::Call, 7, kWrongArgumentCount},
    {u"Cls", Invoke::Call, 1, kWrongArgumentCount},
    {u"Print", Invoke::Call, 0, kWrongArgumentCount},
    {u"Print", Invoke::Call, 2, kWrongArgumentCount},
    {u"TextWidth", Invoke::Call, 0, kWrongArgumentCount},
    {u"TextHeight", Invoke::Call, 2, kWrongArgumentCount},
    {u"Width", Invoke::Get, 1, kWrongArgumentCount},
};

class Calls : public ::testing::TestWithParam<CallCase> {};

TEST_P(Calls, RaiseTheRuntimeError) {
  const CallCase& c = GetParam();
  Box box;
  std::vector<Variant> args(c.arguments, Variant(std::int16_t{1}));
  EXPECT_EQ(errorOf([&] { runtime::invokeByName(box.object(), c.member, c.kind, args); }), c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, Calls, ::testing::ValuesIn(kCallCases));

TEST(Members, AreFoundWithoutRegardToCase) {
  Box box;
  box.put(u"WIDTH", 150.0);
  box.put(u"scalemode", std::int16_t{3});
  EXPECT_EQ(box.get(u"wIdTh"), Variant(150.0));
  EXPECT_EQ(box.get(u"ScaleMode"), Variant(std::int16_t{3}));
  box.call(u"cls");
}

}  // namespace
}  // namespace halvorin::picturebox::testing
