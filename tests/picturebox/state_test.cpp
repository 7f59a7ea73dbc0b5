// The box's settings: ScaleMode, BackColor and Cls, AutoRedraw, Picture and Image.
#include "box_fixture.h"
#include "halvorin/runtime/text.h"
#include "runtime/recording_object.h"

namespace halvorin::picturebox::testing {
namespace {

TEST(ScaleMode, TwipsByDefaultPixelsOnRequestNothingElse) {
  Box box;
  EXPECT_EQ(box.get(u"ScaleMode"), Variant(std::int16_t{1}));
  for (int refused : {0, 2, 4, -1}) {
    EXPECT_EQ(errorOf([&] { box.put(u"ScaleMode", static_cast<std::int16_t>(refused)); }),
              kInvalidPropertyValue);
  }
  box.put(u"ScaleMode", std::int32_t{3});
  EXPECT_EQ(box.get(u"ScaleMode"), Variant(std::int16_t{3}));
}

TEST(ScaleMode, ChangingItKeepsThePrintPositionOnTheSamePixel) {
  const ScreenFactors factors(15.0f, 12.0f);
  Box box;
  box.put(u"CurrentX", 45.0);
  box.put(u"CurrentY", 36.0);
  box.put(u"ScaleMode", std::int16_t{3});
  EXPECT_EQ(box.get(u"CurrentX"), Variant(3.0));
  EXPECT_EQ(box.get(u"CurrentY"), Variant(3.0));
  box.put(u"ScaleMode", std::int16_t{1});
  EXPECT_EQ(box.get(u"CurrentX"), Variant(45.0));
  EXPECT_EQ(box.get(u"CurrentY"), Variant(36.0));
}

TEST(CurrentPoint, ReadsBackWhatWasWrittenAndRefusesNonFinite) {
  Box box;
  box.put(u"CurrentX", 12.345);
  box.put(u"CurrentY", std::int16_t{-7});
  EXPECT_EQ(box.get(u"CurrentX"), Variant(12.345));
  EXPECT_EQ(box.get(u"CurrentY"), Variant(-7.0));
  EXPECT_EQ(errorOf([&] { box.put(u"CurrentX", std::numeric_limits<double>::infinity()); }),
            kInvalidPropertyValue);
  EXPECT_EQ(box.get(u"CurrentX"), Variant(12.345));
}

TEST(BackColor, WritingItClearsToThatColourInHostByteOrder) {
  Box box;
  EXPECT_EQ(box.get(u"BackColor"), Variant(std::int32_t{0xFFFFFF}));
  EXPECT_EQ(box.get(u"ForeColor"), Variant(std::int32_t{0}));
  box.sizePixels(4, 2);
  EXPECT_EQ(box.art(0xFFFFFF), (std::vector<std::string>{"####", "####"}));
  box.line(0, 0, 3, 1);
  box.put(u"CurrentX", 2.0);
  box.put(u"BackColor", std::int32_t{0x3366CC});  // blue CC, green 66, red 33
  EXPECT_EQ(box.art(0xCC6633), (std::vector<std::string>{"####", "####"}));
  EXPECT_EQ(box.get(u"BackColor"), Variant(std::int32_t{0x3366CC}));
  EXPECT_EQ(box.get(u"CurrentX"), Variant(2.0));  // only Cls moves the print position
  for (std::int32_t refused : {-1, 0x1000000}) {
    EXPECT_EQ(errorOf([&] { box.put(u"BackColor", refused); }), kInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { box.put(u"ForeColor", refused); }), kInvalidPropertyValue);
  }
}

TEST(Cls, ClearsToTheBackColourAndHomesThePrintPosition) {
  Box box;
  box.put(u"BackColor", std::int32_t{0x00FF00});
  box.sizePixels(3, 3);
  box.line(0, 1, 2, 1, 0);
  box.put(u"CurrentX", 5.5);
  box.call(u"Cls");
  EXPECT_EQ(box.art(0x00FF00), (std::vector<std::string>{"###", "###", "###"}));
  EXPECT_EQ(box.get(u"CurrentX"), Variant(0.0));
  EXPECT_EQ(box.get(u"CurrentY"), Variant(0.0));
}

TEST(AutoRedraw, IsStoredAndDrawingAlwaysReachesTheImage) {
  Box box;
  EXPECT_EQ(box.get(u"AutoRedraw"), Variant(false));
  box.sizePixels(2, 1);
  box.line(0, 0, 0, 0);
  EXPECT_EQ(box.pixel(0, 0), 0u);
  box.put(u"AutoRedraw", true);
  EXPECT_EQ(box.get(u"AutoRedraw"), Variant(true));
}

TEST(Image, IsASnapshotThatLaterDrawingLeavesAlone) {
  Box box;
  box.sizePixels(3, 1);
  box.line(0, 0, 0, 0);
  const auto image = std::dynamic_pointer_cast<Picture>(box.get(u"Image").toObject());
  ASSERT_TRUE(image);
  box.line(2, 0, 2, 0);
  EXPECT_EQ(image->pixels(), (std::vector<std::uint32_t>{0, 0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(runtime::getProperty(image, u"Width"), Variant(std::int32_t{3}));
  EXPECT_EQ(runtime::getProperty(image, u"Height"), Variant(std::int32_t{1}));
}

TEST(Image, ACopiedPictureAnswersForItself) {
  auto original = std::make_unique<Picture>(2, 1, std::vector<std::uint32_t>{0, 0});
  const runtime::ObjectRef copy = std::make_shared<Picture>(*original);
  original.reset();
  EXPECT_EQ(runtime::getProperty(copy, u"Width"), Variant(std::int32_t{2}));
}

TEST(Picture, IsTheBackgroundThatClsRestores) {
  Box box;
  EXPECT_EQ(box.get(u"Picture"), Variant::nothing());
  box.sizePixels(4, 2);
  box.line(0, 0, 1, 0);
  box.putRef(u"Picture", box.get(u"Image").toObject());  // as the library freezes a symbol
  EXPECT_EQ(box.box().picture()->pixel(1, 0), 0u);
  box.line(3, 1, 3, 1);
  box.call(u"Cls");
  EXPECT_EQ(box.art(), (std::vector<std::string>{"##..", "...."}));
  // A box larger than its picture shows the back colour beyond it.
  box.put(u"BackColor", std::int32_t{0x0000FF});
  box.sizePixels(5, 2);
  box.call(u"Cls");
  EXPECT_EQ(box.art(0xFF0000), (std::vector<std::string>{"....#", "....#"}));
  EXPECT_EQ(box.art(), (std::vector<std::string>{"##...", "....."}));
  // Nothing takes it away again; the next Cls shows only the back colour.
  box.putRef(u"Picture", nullptr);
  EXPECT_EQ(box.get(u"Picture"), Variant::nothing());
  EXPECT_EQ(box.box().picture(), nullptr);
  box.call(u"Cls");
  EXPECT_EQ(box.art(0xFF0000), (std::vector<std::string>(2, "#####")));
}

TEST(Picture, AcceptsAPictureBehindARecordingWrapperAndRefusesOtherObjects) {
  Box box;
  box.sizePixels(2, 1);
  box.line(0, 0, 0, 0);
  const runtime::ObjectRef image = box.get(u"Image").toObject();
  box.putRef(u"Picture", std::make_shared<runtime::RecordingObject>(
                             image, "picture", [](const runtime::Operation&) {}));
  EXPECT_EQ(box.box().picture(), image);
  EXPECT_EQ(errorOf([&] { box.putRef(u"Picture", std::make_shared<FontObject>()); }),
            kInvalidPropertyValue);
  EXPECT_EQ(box.box().picture(), image);
  EXPECT_EQ(errorOf([&] { box.put(u"Picture", std::int32_t{0}); }), 13);  // not an object
}

TEST(Reset, MakesTheBoxWhatANewOneIsAndKeepsThePicturesTakenOfIt) {
  const PictureBoxOptions scaled{2, false, false, 0};
  Box used;
  used.sizePixels(6, 3);
  used.put(u"BackColor", std::int32_t{0x3366CC});
  used.put(u"ForeColor", std::int32_t{0x0000FF});
  used.put(u"AutoRedraw", true);
  used.put(u"FontName", u"DejaVu Serif");
  used.put(u"FontSize", 20.0f);
  used.line(0, 0, 5, 2);
  used.put(u"CurrentX", 4.0);
  used.putRef(u"Picture", used.box().snapshot());
  const std::shared_ptr<Picture> before = used.box().snapshot();
  const std::vector<std::uint32_t> pixelsBefore = before->pixels();

  used.box().reset(scaled);
  Box fresh(scaled);
  for (std::u16string_view member :
       {u"Width", u"Height", u"ScaleMode", u"BackColor", u"ForeColor", u"AutoRedraw", u"CurrentX",
        u"CurrentY", u"FontName", u"FontSize"}) {
    EXPECT_EQ(used.get(member), fresh.get(member)) << runtime::toUtf8(member);
  }
  EXPECT_EQ(used.get(u"Picture"), Variant::nothing());
  EXPECT_EQ(used.box().options().scale, 2);
  EXPECT_EQ(used.box().pixelWidth(), 0);
  EXPECT_EQ(before->pixels(), pixelsBefore);

  // It draws as a new box draws.
  for (Box* box : {&used, &fresh}) {
    box->sizePixels(5, 2);
    box->line(1, 0, 1, 1);
  }
  EXPECT_EQ(used.box().snapshot()->pixels(), fresh.box().snapshot()->pixels());
  EXPECT_EQ(errorOf([&] { used.box().reset({0, false, false, 0}); }), kInvalidProcedureCall);
  EXPECT_EQ(used.box().options().scale, 2);
}

// A host may reset its box between any two calls, in the middle of a run of modules too: the
// rows the run stored into are gone with the drawing, and the next module is a Line of its own.
TEST(Reset, InTheMiddleOfARunOfModulesStartsAfresh) {
  const auto module = [](Box& box, std::int16_t x) {
    box.call(u"Line", {std::int16_t{6}, x, std::int16_t{0}, x, 3.0, std::int32_t{0}});
  };
  Box used;
  used.sizePixels(8, 4);
  used.put(u"ScaleMode", std::int16_t{3});
  for (std::int16_t x = 0; x < 4; ++x) module(used, x);  // storing from the second on
  used.box().reset({});
  Box fresh;
  for (Box* box : {&used, &fresh}) {
    module(*box, 4);
    box->sizePixels(8, 4);
    box->put(u"ScaleMode", std::int16_t{3});
    for (std::int16_t x = 5; x < 8; ++x) module(*box, x);
  }
  EXPECT_EQ(used.box().snapshot()->pixels(), fresh.box().snapshot()->pixels());
  EXPECT_EQ(used.get(u"CurrentX"), fresh.get(u"CurrentX"));
}

}  // namespace
}  // namespace halvorin::picturebox::testing
