#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

#include "halvorin/runtime/dispatch_object.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "runtime/recording_object.h"
#include "support/error_number.h"

namespace halvorin::runtime {
namespace {

using halvorin::testing::errorNumberOf;

class Counter : public DispatchObject {
 public:
  Counter() {
    addProperty(
        u"Value", 7, [this] { return Variant(value); },
        [this](const Variant& v) { value = v.toLong(); });
    addProperty(u"ReadOnly", 8, [] { return Variant(1); });
    addMethod(u"Add", 9, [this](std::span<Variant> args) {
      expectArguments(args, 1);
      value += args[0].toLong();
      return Variant(value);
    });
  }
  std::int32_t value = 0;
};

TEST(Dispatch, FindsMembersWithoutRegardToCase) {
  auto counter = std::make_shared<Counter>();
  const ObjectRef obj = counter;
  putProperty(obj, u"VALUE", 5);
  EXPECT_EQ(getProperty(obj, u"value").toLong(), 5);
  EXPECT_EQ(callMethod(obj, u"aDd", {Variant(2)}).toLong(), 7);
  EXPECT_EQ(obj->memberId(u"vAlUe"), 7);
  // By id, without the name.
  std::vector<Variant> args{Variant(3)};
  EXPECT_EQ(obj->invoke(9, Invoke::Call, args).toLong(), 10);
}

TEST(Dispatch, RefusesWhatTheObjectDoesNotSupport) {
  const ObjectRef obj = std::make_shared<Counter>();
  EXPECT_EQ(errorNumberOf([&] { (void)getProperty(obj, u"Missing"); }), 438);
  EXPECT_EQ(errorNumberOf([&] { putProperty(obj, u"ReadOnly", 1); }), 438);
  EXPECT_EQ(errorNumberOf([&] { putProperty(obj, u"Add", 1); }), 438);
  EXPECT_EQ(errorNumberOf([&] { (void)callMethod(obj, u"Add", {}); }), 450);
  EXPECT_EQ(errorNumberOf([&] { putProperty(obj, u"Value", u"x"); }), 13);
  EXPECT_EQ(errorNumberOf([&] { (void)getProperty(ObjectRef{}, u"Value"); }), 91);
}

TEST(RecordingObject, ReportsEveryOperationAlsoAFailingOne) {
  std::vector<Operation> ops;
  const ObjectRef obj = std::make_shared<RecordingObject>(
      std::make_shared<Counter>(), "surface", [&](const Operation& op) { ops.push_back(op); });
  putProperty(obj, u"Value", 16777215);
  (void)getProperty(obj, u"Value");
  EXPECT_EQ(errorNumberOf([&] { (void)callMethod(obj, u"Add", {Variant(u"x")}); }), 13);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(
      toJsonLine(ops[0]),
      R"({"object":"surface","op":"put","member":"Value","args":[{"type":"Long","value":16777215}]})");
  EXPECT_EQ(
      toJsonLine(ops[1]),
      R"({"object":"surface","op":"get","member":"Value","args":[],"result":{"type":"Long","value":16777215}})");
  EXPECT_EQ(
      toJsonLine(ops[2]),
      R"({"object":"surface","op":"call","member":"Add","args":[{"type":"String","value":"x"}]})");
}

TEST(RecordingObject, WritesEveryTypeAsJson) {
  Operation op{"screen", Invoke::PutRef, u"P\u00e9", {}, Variant(2.5f)};
  op.args = {Variant(std::int16_t{3}), Variant(0.1), Variant(u"a\"b\\\r\n\x01"), Variant(true),
             Variant::nothing(),       Variant()};
  EXPECT_EQ(toJsonLine(op),
            "{\"object\":\"screen\",\"op\":\"putref\",\"member\":\"P\xc3\xa9\",\"args\":["
            "{\"type\":\"Integer\",\"value\":3},{\"type\":\"Double\",\"value\":0.1},"
            "{\"type\":\"String\",\"value\":\"a\\\"b\\\\\\r\\n\\u0001\"},"
            "{\"type\":\"Boolean\",\"value\":true},{\"type\":\"Object\",\"value\":null},"
            "{\"type\":\"Empty\"}],\"result\":{\"type\":\"Single\",\"value\":2.5}}");
}

TEST(Screen, GivesFifteenTwipsPerPixelUntilTheHostSetsOthers) {
  EXPECT_EQ(getProperty(screen(), u"TwipsPerPixelX").toSingle(), 15.0f);
  EXPECT_EQ(getProperty(screen(), u"TwipsPerPixelY").type(), VarType::Single);
  putProperty(screen(), u"TwipsPerPixelX", 12.0f);
  EXPECT_EQ(standardScreen().twipsPerPixelX(), 12.0f);
  EXPECT_EQ(errorNumberOf([] { putProperty(screen(), u"TwipsPerPixelY", 0.0f); }), 5);
  standardScreen().setTwipsPerPixel(15, 15);
}

// A screen installed for one thread comes before the process's, on that thread only, and the
// one before it comes back when it ends.
TEST(Screen, OfAThreadComesBeforeTheProcesssOnThatThreadOnly) {
  const auto process = std::make_shared<StandardScreen>();
  process->setTwipsPerPixel(20, 20);
  setScreen(process);
  const auto outer = std::make_shared<StandardScreen>();
  outer->setTwipsPerPixel(4.8f, 4.8f);
  {
    const ThreadScreen outerScope(outer);
    EXPECT_EQ(screen(), outer);
    EXPECT_EQ(screenTwipsPerPixel().x, 4.8f);
    ObjectRef elsewhere;
    std::thread([&] { elsewhere = screen(); }).join();
    EXPECT_EQ(elsewhere, process);
    {
      const auto inner = std::make_shared<StandardScreen>();
      inner->setTwipsPerPixel(1.5f, 3);
      const ThreadScreen innerScope(inner);
      EXPECT_EQ(screenTwipsPerPixel().y, 3.0f);
    }
    EXPECT_EQ(screen(), outer);
  }
  EXPECT_EQ(screen(), process);
  EXPECT_EQ(screenTwipsPerPixel().x, 20.0f);
  setScreen(nullptr);
  EXPECT_EQ(screenTwipsPerPixel().x, 15.0f);
}

// A host's screen is read by member name, through any recording wrapper, without recording;
// a factor that is no size is refused.
TEST(Screen, FactorsOfAHostsScreenAreReadByNameAndChecked) {
  struct HostScreen : DispatchObject {
    explicit HostScreen(const float& x) {
      addProperty(u"TwipsPerPixelX", 1, [&x] { return Variant(x); });
      addProperty(u"TwipsPerPixelY", 2, [] { return Variant(12.0f); });
    }
  };
  float x = 7.5f;
  const auto host = std::make_shared<HostScreen>(x);
  int recorded = 0;
  const ThreadScreen scope(
      std::make_shared<RecordingObject>(host, "screen", [&](const Operation&) { ++recorded; }));
  EXPECT_EQ(screenTwipsPerPixel().x, 7.5f);
  EXPECT_EQ(screenTwipsPerPixel().y, 12.0f);
  EXPECT_EQ(recorded, 0);
  for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
    x = bad;
    EXPECT_EQ(errorNumberOf([] { screenTwipsPerPixel(); }), 380) << bad;
  }
}

TEST(CodePage, MapsTextToCodePage1252) {
  EXPECT_EQ(ansiCode(u'A'), 65);
  EXPECT_EQ(ansiCode(u'\u00e9'), 0xE9);
  EXPECT_EQ(ansiCode(u'\u20ac'), 0x80);  // the euro sign
  EXPECT_EQ(ansiCode(u'\u0178'), 0x9F);
  EXPECT_EQ(ansiCode(u'\u0081'), 0x81);  // an undefined code keeps its control character
  EXPECT_EQ(ansiCode(u'\u0100'), '?');
  EXPECT_EQ(ansiCode(u'\xd83d'), '?');  // half of a surrogate pair
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(ansiCode(fromAnsiCode(static_cast<std::uint8_t>(code))), code);
  }
}

TEST(Text, ConvertsBetweenUtf8AndUtf16) {
  EXPECT_EQ(fromUtf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), u"a\u00e9\u20ac\U0001F600");
  EXPECT_EQ(toUtf8(u"a\u00e9\u20ac\U0001F600"), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  // Malformed input never fails: each bad sequence becomes one replacement character.
  EXPECT_EQ(fromUtf8("\xff"
                     "a"
                     "\xc3"),
            u"\ufffda\ufffd");
  EXPECT_EQ(fromUtf8("\xed\xa0\x80"), u"\ufffd");  // an encoded surrogate
  EXPECT_EQ(toUtf8(u"\xd800x"), "\xef\xbf\xbdx");
  EXPECT_TRUE(equalsIgnoringAsciiCase(u"TextWidth", u"TEXTWIDTH"));
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"\u00e9", u"\u00c9"));
}

}  // namespace
}  // namespace halvorin::runtime
