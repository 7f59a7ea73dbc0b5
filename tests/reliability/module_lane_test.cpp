// On the library's own picture box, a module that continues a run is handed by the surface facade
// straight to the box's run; on any other object, a wrapper around a box included, every module is
// a Line call by member id. The box must come out the same either way: the same pixels, the same
// pictures taken on the way, the same errors, the same print position, whatever breaks a run.
#include "picturebox/module_lane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/recording_object.h"
#include "support/error_number.h"
#include "support/method_call.h"
#include "symbologies/surface/surface.h"

namespace halvorin::testing {
namespace {

using picturebox::PictureBox;
using picturebox::PictureBoxOptions;
using runtime::Variant;

// Every call passed on to the box as it comes: an object that is not the box.
class Forwarding final : public runtime::Dispatch {
 public:
  explicit Forwarding(std::shared_ptr<PictureBox> box) : box_(std::move(box)) {}
  runtime::DispId memberId(std::u16string_view name) override { return box_->memberId(name); }
  Variant invoke(runtime::DispId id, runtime::Invoke kind, std::span<Variant> args) override {
    ++calls;
    return box_->invoke(id, kind, args);
  }
  int calls = 0;

 private:
  std::shared_ptr<PictureBox> box_;
};

// A class of its own on the box: it may answer any member otherwise, so it is not the box.
class DerivedBox final : public PictureBox {};

const PictureBoxOptions kOptions[] = {
    {1, false, false, 0}, {2, true, false, 0}, {3, false, true, 0}, {1, true, false, 3}};

TEST(ModuleLane, IsTakenOnTheBoxItselfOnly) {
  const auto box = std::make_shared<PictureBox>();
  EXPECT_NE(picturebox::moduleRunOf(box.get()), nullptr);
  Forwarding forwarding(box);
  EXPECT_EQ(picturebox::moduleRunOf(&forwarding), nullptr);
  runtime::RecordingObject recording(box, "surface", [](const runtime::Operation&) {});
  EXPECT_EQ(picturebox::moduleRunOf(&recording), nullptr);
  DerivedBox derived;
  EXPECT_EQ(picturebox::moduleRunOf(&derived), nullptr);
  EXPECT_EQ(picturebox::moduleRunOf(nullptr), nullptr);
}

const MethodCall kCalls[] = {
    {Method::Code128, 1, 1, u"AB12345678cd", false, false},
    {Method::Code128, 0.7, 1, u"Halvorin 1.0", false, true},
    {Method::Code39, 1, 1, u"CODE39", true, true},
    {Method::Code39, 0.4, 1, u"A-1 $", false, false},
    {Method::EAN13, 1, 1, u"400638133393", false, true},
    {Method::EAN13, 2, 2, u"978020137962", false, false},
    {Method::EAN8, 1, 1, u"9638507", false, false},
    {Method::EAN8, 1, 1, u"9638507", false, true},
    {Method::PDF417, 1, 1, u"Halvorin", false, false},
};

std::vector<std::uint32_t> drawn(const MethodCall& call, const PictureBoxOptions& options,
                                 bool forwarded) {
  auto box = std::make_shared<PictureBox>(options);
  if (call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
  if (forwarded) {
    const auto forwarding = std::make_shared<Forwarding>(box);
    makeCall(Path::Direct, call, forwarding);
    EXPECT_GT(forwarding->calls, static_cast<int>(call.text.size()));  // every module a call
  } else {
    makeCall(Path::Direct, call, box);
  }
  return box->snapshot()->pixels();
}

TEST(ModuleLane, EachSymbologyDrawsTheSamePixelsOnTheBoxAsThroughAWrapper) {
  for (const PictureBoxOptions& options : kOptions) {
    for (const MethodCall& call : kCalls) {
      EXPECT_EQ(drawn(call, options, false), drawn(call, options, true))
          << runtime::toUtf8(std::u16string(methodName(call.method))) << " "
          << runtime::toUtf8(call.text) << " at scale " << options.scale;
    }
  }
}

// What one sequence of surface operations left: the pictures taken on the way and at the end,
// every error's number, what was read on the way, and the print position.
struct Outcome {
  std::vector<std::vector<std::uint32_t>> pictures;
  std::vector<int> errors;
  std::vector<double> reads;
  double currentX = 0;
  double currentY = 0;
  bool operator==(const Outcome&) const = default;
};

using Step = std::function<void(surface::Surface&, PictureBox&, Outcome&)>;

Outcome run(const std::vector<Step>& steps, const PictureBoxOptions& options, bool forwarded) {
  const auto box = std::make_shared<PictureBox>(options);
  const auto forwarding = std::make_shared<Forwarding>(box);
  Outcome outcome;
  {
    surface::Surface surface(forwarded ? runtime::ObjectRef(forwarding) : runtime::ObjectRef(box));
    for (const Step& step : steps) step(surface, *box, outcome);
  }
  outcome.pictures.push_back(box->snapshot()->pixels());
  outcome.currentX = runtime::getProperty(box, u"CurrentX").toDouble();
  outcome.currentY = runtime::getProperty(box, u"CurrentY").toDouble();
  return outcome;
}

// Runs of modules, broken in every way a run breaks: a colour the box refuses, a column off the
// surface, a column given as a Double or not the same twice, other ends, another call between
// modules (a read of the print position, which a run goes on after, a write, a repaint, a text
// measured), a picture taken through the surface or by the host.
TEST(ModuleLane, RunsThatBreakLeaveTheSameOnTheBoxAsThroughAWrapper) {
  std::mt19937 random(22);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  for (int round = 0; round < 80; ++round) {
    const PictureBoxOptions& options = kOptions[static_cast<std::size_t>(pick(0, 3))];
    const int width = pick(4, 40);
    const int height = pick(10, 40);
    std::vector<Step> steps;
    steps.push_back([width, height](surface::Surface& s, PictureBox&, Outcome&) {
      s.setScaleMode(surface::kScalePixels);
      s.setAutoRedraw(true);
      s.setBackColor(surface::kWhite);
      s.setWidth(width * static_cast<double>(surface::twipsPerPixelX()));
      s.setHeight(height * static_cast<double>(surface::twipsPerPixelY()));
    });
    double bottom = 30.0;
    std::int16_t top = 5;
    auto x = static_cast<std::int16_t>(pick(-2, width));
    for (int i = 0; i < 150; ++i) {
      const std::int32_t colour = pick(0, 1) == 0 ? surface::kBlack : surface::kWhite;
      switch (pick(0, 24)) {
        case 0:
          steps.push_back([x, top, bottom](surface::Surface& s, PictureBox&, Outcome& o) {
            o.errors.push_back(errorNumberOf([&] { s.line(x, top, x, bottom, 0x1000000); }));
          });
          break;
        case 1:
          x = static_cast<std::int16_t>(pick(-3, width + 3));  // anywhere, off the surface too
          break;
        case 2:
          steps.push_back([x, top, bottom, colour](surface::Surface& s, PictureBox&, Outcome&) {
            s.line(x + 0.0, top, x + 0.0, bottom, colour);
            s.line(x, top, static_cast<std::int16_t>(x + 1), bottom, colour);
            s.line(std::int32_t{x}, top, std::int16_t{x}, bottom, colour);
          });
          break;
        case 3:  // other ends: longer, shorter, another type
          bottom = pick(0, 1) == 0 ? pick(8, height + 10) + 0.0 : bottom + 5;
          if (pick(0, 3) == 0) top = static_cast<std::int16_t>(pick(0, 8));
          break;
        case 4:
          steps.push_back([x, top](surface::Surface& s, PictureBox&, Outcome&) {
            s.line(x, top, x, std::int32_t{20}, surface::kBlack);
          });
          break;
        case 5:
          steps.push_back([](surface::Surface& s, PictureBox&, Outcome& o) {
            o.reads.push_back(s.currentX().toDouble());
            o.reads.push_back(s.currentY().toDouble());
          });
          break;
        case 6:
          steps.push_back([c = pick(0, 12)](surface::Surface& s, PictureBox&, Outcome&) {
            s.setCurrentX(c + 0.5);
          });
          break;
        case 7:
          steps.push_back([](surface::Surface& s, PictureBox&, Outcome& o) {
            o.reads.push_back(s.textWidth(u"12"));
          });
          break;
        case 8:
          steps.push_back(
              [](surface::Surface& s, PictureBox&, Outcome&) { s.setBackColor(surface::kWhite); });
          break;
        case 9:
          steps.push_back([](surface::Surface& s, PictureBox&, Outcome& o) {
            const runtime::ObjectRef image = s.image();
            o.pictures.push_back(std::static_pointer_cast<picturebox::Picture>(image)->pixels());
          });
          break;
        case 10:
          steps.push_back([](surface::Surface&, PictureBox& box, Outcome& o) {
            o.pictures.push_back(box.snapshot()->pixels());
          });
          break;
        case 11:
          steps.push_back([height](surface::Surface& s, PictureBox&, Outcome&) {
            s.setHeight((height + 3) * static_cast<double>(surface::twipsPerPixelY()));
          });
          break;
        default: {  // the next module
          steps.push_back([x, top, bottom, colour](surface::Surface& s, PictureBox&, Outcome&) {
            s.line(x, top, x, bottom, colour);
          });
          ++x;
        }
      }
    }
    EXPECT_EQ(run(steps, options, false), run(steps, options, true)) << "round " << round;
  }
}

}  // namespace
}  // namespace halvorin::testing
