// Fonts: found by family name (ours with no install step), refused when no font has the
// family, and set through a font object read by member name.
#include <cmath>
#include <limits>

#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

double textWidth(Box& box, std::u16string_view text) {
  return box.call(u"TextWidth", {Variant(text)}).toDouble();
}

Box pixelBox() {
  Box box;
  box.put(u"ScaleMode", std::int16_t{3});
  return box;
}

// A host's own font object, with only the two members the box needs.
class MinimalFont : public runtime::DispatchObject {
 public:
  MinimalFont(std::u16string name, float size) : name_(std::move(name)), size_(size) {
    addProperty(u"name", 1, [this] { return Variant(name_); });
    addProperty(u"SIZE", 2, [this] { return Variant(size_); });
  }

 private:
  std::u16string name_;
  float size_;
};

TEST(Font, DefaultsToDejaVuSansAtEightPoints) {
  Box box;
  EXPECT_EQ(box.get(u"FontName"), Variant(u"DejaVu Sans"));
  EXPECT_EQ(box.get(u"FontSize"), Variant(8.0f));
  const runtime::ObjectRef font = box.get(u"Font").toObject();
  EXPECT_EQ(runtime::getProperty(font, u"Name"), Variant(u"DejaVu Sans"));
  EXPECT_EQ(runtime::getProperty(font, u"Size"), Variant(8.0f));
  EXPECT_EQ(runtime::getProperty(font, u"Bold"), Variant(false));
}

TEST(Font, FamiliesAreFoundByNameWithoutRegardToCase) {
  struct Case {
    const char16_t* asked;
    const char16_t* family;
  };
  const Case cases[] = {{u"DejaVu Serif", u"DejaVu Serif"},
                        {u"dejavu sans MONO", u"DejaVu Sans Mono"},
                        {u"Code PDF417", u"Code PDF417"},  // ours, from the source tree
                        {u"code pdf417", u"Code PDF417"}};
  for (const Case& c : cases) {
    Box box = pixelBox();
    box.put(u"FontName", c.asked);
    EXPECT_EQ(box.get(u"FontName"), Variant(c.family));
  }
}

TEST(Font, AFamilyNoFontHasIsRefusedAndThePreviousFontKept) {
  // fontconfig answers every name with some font; these must not quietly become one.
  for (const char16_t* missing : {u"No Such Family 4711", u"sans-serif", u"", u"DejaVu"}) {
    Box box = pixelBox();
    box.put(u"FontName", u"DejaVu Serif");
    const double before = textWidth(box, u"Halvorin");
    try {
      box.put(u"FontName", missing);
      ADD_FAILURE() << "accepted a missing family";
    } catch (const runtime::Error& error) {
      EXPECT_EQ(error.number(), kInvalidPropertyValue);
      EXPECT_EQ(error.description(), u"Invalid property value");
    }
    EXPECT_EQ(box.get(u"FontName"), Variant(u"DejaVu Serif"));
    EXPECT_EQ(textWidth(box, u"Halvorin"), before);
  }
}

TEST(Font, SizeReadsBackAsWrittenWithinItsRange) {
  Box box = pixelBox();
  box.put(u"FontSize", std::int16_t{20});
  EXPECT_EQ(box.get(u"FontSize"), Variant(20.0f));
  const double at20 = textWidth(box, u"Halvorin");
  box.put(u"FontSize", 10.5);
  EXPECT_EQ(box.get(u"FontSize"), Variant(10.5f));
  EXPECT_LT(textWidth(box, u"Halvorin"), at20);
  for (double refused : {0.0, -1.0, 2160.5, 1e30, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(errorOf([&] { box.put(u"FontSize", refused); }), kInvalidPropertyValue);
    EXPECT_EQ(box.get(u"FontSize"), Variant(10.5f));
  }
}

TEST(Font, AnEmTooLargeToRenderIsOutOfMemory) {
  const ScreenFactors factors(1.0f, 1.0f);  // 1440 dpi: 2160 pt is a 43200-pixel em
  Box box = pixelBox();
  box.put(u"FontSize", 2160.0);
  EXPECT_EQ(errorOf([&] { textWidth(box, u"x"); }), kOutOfMemory);
}

TEST(Font, AssigningAFontObjectSetsFamilySizeAndWeight) {
  Box box = pixelBox();
  box.putRef(u"Font", std::make_shared<FontObject>(u"code pdf417", 20.0f));
  EXPECT_EQ(box.get(u"FontName"), Variant(u"Code PDF417"));
  EXPECT_EQ(box.get(u"FontSize"), Variant(20.0f));
  EXPECT_EQ(box.call(u"TextHeight", {u"abc"}), Variant(8.0f));

  Box regular = pixelBox();
  regular.put(u"FontSize", std::int16_t{20});
  Box bold = pixelBox();
  bold.putRef(u"Font", std::make_shared<FontObject>(u"DejaVu Sans", 20.0f, true));
  EXPECT_EQ(runtime::getProperty(bold.get(u"Font").toObject(), u"Bold"), Variant(true));
  EXPECT_GT(textWidth(bold, u"mmmmmmmm"), textWidth(regular, u"mmmmmmmm"));
}

TEST(Font, AnyObjectWithNameAndSizeWillDo) {
  Box box = pixelBox();
  box.putRef(u"Font", std::make_shared<MinimalFont>(u"DejaVu Serif", 12.0f));
  EXPECT_EQ(box.get(u"FontName"), Variant(u"DejaVu Serif"));
  EXPECT_EQ(box.get(u"FontSize"), Variant(12.0f));
}

TEST(Font, ARefusedFontObjectChangesNothing) {
  Box box = pixelBox();
  box.put(u"FontName", u"DejaVu Serif");
  box.put(u"FontSize", std::int16_t{9});
  EXPECT_EQ(errorOf([&] {
              box.putRef(u"Font", std::make_shared<MinimalFont>(u"No Such Family 4711", 30.0f));
            }),
            kInvalidPropertyValue);
  EXPECT_EQ(
      errorOf([&] { box.putRef(u"Font", std::make_shared<MinimalFont>(u"DejaVu Sans", -3.0f)); }),
      kInvalidPropertyValue);
  EXPECT_EQ(box.get(u"FontName"), Variant(u"DejaVu Serif"));
  EXPECT_EQ(box.get(u"FontSize"), Variant(9.0f));
}

TEST(FontObject, RefusesSizesNoFontCanTake) {
  FontObject font;
  EXPECT_EQ(errorOf([&] { font.setSize(0.0f); }), kInvalidPropertyValue);
  EXPECT_EQ(errorOf([&] { FontObject(u"x", std::numeric_limits<float>::infinity()); }),
            kInvalidPropertyValue);
  const runtime::ObjectRef object = std::make_shared<FontObject>();
  runtime::putProperty(object, u"size", std::int16_t{14});
  EXPECT_EQ(runtime::getProperty(object, u"Size"), Variant(14.0f));
}

TEST(FontObject, ACopyAnswersForItself) {
  auto original = std::make_unique<FontObject>(u"DejaVu Serif", 12.0f, true);
  const runtime::ObjectRef copy = std::make_shared<FontObject>(*original);
  original->setName(u"Changed");
  original.reset();
  EXPECT_EQ(runtime::getProperty(copy, u"Name"), Variant(u"DejaVu Serif"));
  EXPECT_EQ(runtime::getProperty(copy, u"Bold"), Variant(true));
}

}  // namespace
}  // namespace halvorin::picturebox::testing
