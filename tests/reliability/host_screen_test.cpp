// A host's own screen, with factors other than the standard 15 twips per pixel (and different
// across and down): the library sizes the surface with it and the picture box converts with it,
// so every symbology comes out whole, as big as its own pixels say, and reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/dispatch_object.h"
#include "halvorin/runtime/screen.h"
#include "support/decode.h"
#include "support/method_call.h"

namespace halvorin::testing {
namespace {

// A screen object of the host's, answered by member name only.
class HostScreen : public runtime::DispatchObject {
 public:
  HostScreen(float x, float y) {
    addProperty(
        u"TwipsPerPixelX", 1, [x] { return runtime::Variant(x); }, [](const runtime::Variant&) {});
    addProperty(
        u"TwipsPerPixelY", 2, [y] { return runtime::Variant(y); }, [](const runtime::Variant&) {});
  }
};

class InstalledScreen {
 public:
  explicit InstalledScreen(runtime::ObjectRef screen) { runtime::setScreen(std::move(screen)); }
  ~InstalledScreen() { runtime::setScreen(nullptr); }
  InstalledScreen(const InstalledScreen&) = delete;
  InstalledScreen& operator=(const InstalledScreen&) = delete;
};

struct Case {
  MethodCall call;
  Format format;
  std::string expected;
};

std::vector<Case> cases() {
  return {
      {{.method = Method::Code128, .text = u"AB12cd", .hasCaption = true},
       Format::Code128,
       "AB12cd"},
      {{.method = Method::Code128, .text = u"HALVORIN 42"}, Format::Code128, "HALVORIN 42"},
      {{.method = Method::Code39, .text = u"CODE-39", .hasCaption = true},
       Format::Code39,
       "CODE-39"},
      {{.method = Method::EAN13, .text = u"400638133393", .hasCaption = true},
       Format::EAN13,
       "4006381333931"},
      {{.method = Method::EAN8, .text = u"9638507"}, Format::EAN8, "96385074"},
      {{.method = Method::PDF417, .text = u"Halvorin PDF417"}, Format::PDF417, "Halvorin PDF417"},
  };
}

class HostScreenFactors : public ::testing::TestWithParam<Case> {};

TEST_P(HostScreenFactors, DrawTheSymbolWholeAndReadable) {
  constexpr float kX = 7.5f;   // 192 pixels per inch across
  constexpr float kY = 12.0f;  // 120 down
  const Case& c = GetParam();
  const InstalledScreen installed(std::make_shared<HostScreen>(kX, kY));
  auto box = std::make_shared<picturebox::PictureBox>();
  if (c.call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
  makeCall(Path::Direct, c.call, box);

  // The box's pixels are the sizes written, in twips, over the host's factors.
  const runtime::ObjectRef surface = box;
  const double width = runtime::getProperty(surface, u"Width").toDouble();
  const double height = runtime::getProperty(surface, u"Height").toDouble();
  EXPECT_EQ(box->pixelWidth(), std::lround(width / kX));
  EXPECT_EQ(box->pixelHeight(), std::lround(height / kY));

  const std::shared_ptr<picturebox::Picture> drawn = box->snapshot();
  if (c.call.method != Method::PDF417) {
    // The bars reach the bar height (72 pixels an inch, a method's own unit): not cut.
    constexpr int barBottom = 72;
    ASSERT_GT(box->pixelHeight(), barBottom);
    bool inkOnTheLastBarRow = false;
    for (int x = 0; x < drawn->width(); ++x) {
      inkOnTheLastBarRow = inkOnTheLastBarRow || drawn->pixel(x, barBottom) == 0x000000;
    }
    EXPECT_TRUE(inkOnTheLastBarRow);
  }
  const std::optional<Decoded> decoded = decode(*drawn, c.format);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EverySymbology, HostScreenFactors, ::testing::ValuesIn(cases()),
                         [](const auto& test) {
                           const std::u16string_view method = methodName(test.param.call.method);
                           return std::string(method.begin(), method.end()) + "_" +
                                  std::to_string(test.index);
                         });

}  // namespace
}  // namespace halvorin::testing
