// The key the box keeps of a Line's flags and ends: the same type and the same bits match, and
// nothing that owns or refers to something is ever a key or the same as one.
#include "picturebox/scalar_key.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvorin::picturebox::testing {
namespace {

using runtime::Variant;

struct KeyCase {
  const char* what;
  Variant kept;
  Variant given;
  bool same;
};

TEST(ScalarKey, MatchesTheSameTypeAndBitsOnly) {
  Variant five(std::int16_t{5});
  const KeyCase cases[] = {
      {"Integer", std::int16_t{5}, std::int16_t{5}, true},
      {"Integer, another value", std::int16_t{5}, std::int16_t{6}, false},
      {"Integer as Long", std::int16_t{5}, std::int32_t{5}, false},
      {"Integer as Double", std::int16_t{5}, 5.0, false},
      {"negative Integer", std::int16_t{-1}, std::int16_t{-1}, true},
      {"Integer -1 as True", std::int16_t{-1}, true, false},
      {"Long", std::int32_t{-70000}, std::int32_t{-70000}, true},
      {"Single", 2.5f, 2.5f, true},
      {"Single as Double", 2.5f, 2.5, false},
      {"Double", 72.0, 72.0, true},
      {"Double 0 and -0", 0.0, -0.0, false},
      {"Double NaN, the same bits", std::nan(""), std::nan(""), true},
      {"Boolean", true, true, true},
      {"Boolean, the other value", true, false, false},
      {"Empty", Variant(), Variant(), true},
      {"Empty and an empty String", Variant(), Variant(u""), false},
      {"Integer and the String of it", std::int16_t{5}, Variant(u"5"), false},
      {"Integer and a reference to it", std::int16_t{5}, Variant::byRef(five), false},
      {"Empty and Nothing", Variant(), Variant::nothing(), false},
  };
  for (const KeyCase& c : cases) {
    const std::optional<ScalarKey> key = ScalarKey::of(c.kept);
    ASSERT_TRUE(key) << c.what;
    EXPECT_EQ(key->matches(c.given), c.same) << c.what;
  }
}

TEST(ScalarKey, IsMadeOfScalarsOnly) {
  Variant five(std::int16_t{5});
  for (const Variant& v : {Variant(u"5"), Variant::nothing(), Variant::byRef(five), Variant::null(),
                           Variant::missing()}) {
    EXPECT_FALSE(ScalarKey::of(v)) << runtime::typeName(v.type());
  }
}

}  // namespace
}  // namespace halvorin::picturebox::testing
