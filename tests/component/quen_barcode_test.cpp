#include "halvorin/component/quen_barcode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"
#include "support/stand_in_surface.h"

namespace halvorin::component {
namespace {

using halvorin::testing::errorNumberOf;

using runtime::Variant;
using testing::StandInSurface;

TEST(quenBarcode, Code128ReturnsEmptyAndLeavesTheCaptionOffByDefault) {
  auto surface = std::make_shared<StandInSurface>();
  runtime::ObjectRef zObj = surface;
  double zBarH = 1;
  std::u16string text = u"AB";
  quenBarcode barcode;
  EXPECT_EQ(barcode.Code128(zObj, zBarH, text).type(), runtime::VarType::Empty);
  EXPECT_TRUE(surface->printed.empty());
  // The surface keeps its records from call to call. It was still empty after the call without a
  // caption, so the single entry expected below comes from this call.
  EXPECT_EQ(barcode.Code128(zObj, zBarH, text, true).type(), runtime::VarType::Empty);
  EXPECT_EQ(surface->printed, std::vector<std::u16string>{u"AB"});
  // The arguments are only read.
  EXPECT_EQ(zBarH, 1);
  EXPECT_EQ(text, u"AB");
  EXPECT_EQ(zObj, surface);
}

TEST(quenBarcodeDispatch, AnswersByNameAndByFixedId) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  EXPECT_EQ(barcode->memberId(u"code128"), 0x60030000);
  EXPECT_EQ(barcode->memberId(u"PDF417"), 0x60030004);

  auto surface = std::make_shared<StandInSurface>();
  // Optional HasCaption left out (missing) or not passed at all: no caption.
  std::vector<Variant> args{Variant(runtime::ObjectRef(surface)), Variant(std::int16_t{1}),
                            Variant(u"12"), Variant::missing()};
  EXPECT_EQ(barcode->invoke(kCode128Id, runtime::Invoke::Call, args).type(),
            runtime::VarType::Empty);
  // Dropping the last element leaves three arguments, so the flag is now absent rather than
  // present and marked missing.
  args.pop_back();
  EXPECT_EQ(runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args).type(),
            runtime::VarType::Empty);
  EXPECT_TRUE(surface->printed.empty());
  // Each symbol adds 4 * 11 + 2 = 46 lines, and the surface is not reset between the call by id
  // and the call by name, which makes 92.
  EXPECT_EQ(surface->lines, 2 * (4 * 11 + 2));  // two symbols of five values

  // The caption flag as any Boolean-convertible value.
  args.push_back(Variant(u"True"));
  (void)runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args);
  EXPECT_EQ(surface->printed, std::vector<std::u16string>{u"12"});
}

TEST(quenBarcodeDispatch, RefusesBadArguments) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  const runtime::ObjectRef surface = std::make_shared<StandInSurface>();
  const auto call = [&](std::vector<Variant> args) {
    return errorNumberOf(
        [&] { (void)runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args); });
  };
  // Too few arguments give 450, while a required one that is present but marked missing gives 449.
  EXPECT_EQ(call({Variant(surface), Variant(1.0)}), 450);
  EXPECT_EQ(call({Variant(surface), Variant::missing(), Variant(u"A")}), 449);
  EXPECT_EQ(call({Variant(1), Variant(1.0), Variant(u"A")}), 13);
  EXPECT_EQ(call({Variant(surface), Variant(u"high"), Variant(u"A")}), 13);
  // Nothing still counts as an object, so it gets past the type check that answers 13 for a number
  // and fails with 91 instead.
  EXPECT_EQ(call({Variant::nothing(), Variant(1.0), Variant(u"A")}), 91);
  EXPECT_EQ(errorNumberOf([&] { (void)runtime::getProperty(barcode, u"Code93"); }), 438);
}

TEST(quenBarcodeDispatch, PassesLibraryErrorsThroughUnchanged) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  std::vector<Variant> args{Variant(runtime::ObjectRef(std::make_shared<StandInSurface>())),
                            Variant(1.0), Variant(u"A\u00e9")};
  try {
    (void)runtime::invokeByName(barcode, u"Code128", runtime::Invoke::Call, args);
    // FAIL returns from the test instead of throwing, so the handler below does not swallow it.
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.description(), u"Subscript out of range");
  }
}

}  // namespace
}  // namespace halvorin::component
