// The picture box answers a run of Line calls that differ only in x and colour (a barcode's
// modules) from what the first of them worked out. Whatever comes between, the pixels, the
// vectors, the print position and the errors must be those of each Line drawn on its own.
#include <random>

#include "box_fixture.h"
#include "format/svg.h"

namespace halvorin::picturebox::testing {
namespace {

// One call of a sequence, made on both boxes.
using Step = std::function<void(Box&)>;

TEST(Modules, DrawAsEachLineOnItsOwn) {
  std::mt19937 random(128);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  for (int round = 0; round < 60; ++round) {
    const PictureBoxOptions options{
        .scale = pick(1, 3), .keepOverflow = false, .recordVectors = pick(0, 1) == 1};
    Box runs(options);  // Line after Line
    // A read of ScaleMode and a picture taken after every Line: each is worked out afresh and
    // painted into rows that are not kept from the Line before.
    Box separate(options);
    const int width = pick(4, 40);
    for (Box* box : {&runs, &separate}) box->sizePixels(width, 30);
    // Ends of every type Line reads, two values of each in turn: whole numbers, Doubles (one
    // of them -0.0), Singles, Booleans, and Strings, which the box never keeps.
    const std::vector<Variant> tops = {
        std::int16_t{5}, 5.0,           std::int32_t{-3}, 2.5,
        Variant(-0.0),   Variant(2.5f), Variant(7.5f),    Variant(true),
        Variant(false),  Variant(u"5")};
    const std::vector<Variant> bottoms = {
        72.0,           std::int16_t{20}, std::int32_t{40}, 22.5,           Variant(0.0),
        Variant(22.5f), Variant(12.5f),   Variant(true),    Variant(false), Variant(u"20")};
    Variant top = tops[0], bottom = bottoms[0];
    std::vector<Step> steps;
    for (int i = 0; i < 200; ++i) {
      switch (pick(0, 9)) {
        case 0:  // other ends
          top = tops[static_cast<std::size_t>(pick(0, static_cast<int>(tops.size()) - 1))];
          bottom = bottoms[static_cast<std::size_t>(pick(0, static_cast<int>(bottoms.size()) - 1))];
          break;
        case 1:  // something else between the modules
          steps.push_back([h = pick(10, 40)](Box& b) { b.put(u"Height", h * 15.0); });
          break;
        case 2:
          steps.push_back([](Box& b) { b.put(u"BackColor", std::int32_t{0xFFFFFF}); });
          break;
        case 3:  // a colour the box refuses
          steps.push_back([t = top, bo = bottom](Box& b) {
            EXPECT_EQ(errorOf([&] {
                        b.call(u"Line", {std::int16_t{6}, std::int16_t{3}, t, std::int16_t{3}, bo,
                                         std::int32_t{0x1000000}});
                      }),
                      kInvalidProcedureCall);
          });
          break;
        case 4:  // x as a Double, or not the same twice
          steps.push_back([t = top, bo = bottom, x = pick(-2, width + 2)](Box& b) {
            b.call(u"Line", {std::int16_t{6}, x + 0.5, t, x + 0.5, bo, std::int32_t{0}});
            b.call(u"Line",
                   {std::int16_t{6}, std::int16_t(x), t, std::int16_t(x + 1), bo, std::int32_t{0}});
          });
          break;
        default: {  // a few modules side by side, black or white, anywhere (off the box too)
          auto x = static_cast<std::int16_t>(pick(-2, width + 2));
          for (int n = pick(1, 8); n > 0; --n, ++x) {
            const std::int32_t colour = pick(0, 1) == 0 ? 0 : 0xFFFFFF;
            steps.push_back([x, colour, t = top, bo = bottom](Box& b) {
              b.call(u"Line", {std::int16_t{6}, x, t, x, bo, colour});
            });
          }
        }
      }
    }
    std::shared_ptr<Picture> taken;
    std::vector<std::uint32_t> takenPixels;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      steps[i](runs);
      steps[i](separate);
      separate.get(u"ScaleMode");
      static_cast<void>(separate.box().snapshot());
      // Taking a picture shares the rows a run writes, and ends it: now and then, so that runs
      // of several modules are drawn between.
      if (i % 7 == 6 || i + 1 == steps.size()) {
        // A picture stays as it was taken, whatever is drawn after it.
        if (taken) {
          ASSERT_EQ(taken->pixels(), takenPixels) << "round " << round << ", step " << i;
        }
        taken = runs.box().snapshot();
        takenPixels = taken->pixels();
        ASSERT_EQ(takenPixels, separate.box().snapshot()->pixels())
            << "round " << round << ", step " << i;
      }
      // Reading the print position is a call of its own, which ends a run: now and then.
      if (i % 5 == 4) {
        ASSERT_EQ(runs.get(u"CurrentX"), separate.get(u"CurrentX")) << "step " << i;
        ASSERT_EQ(runs.get(u"CurrentY"), separate.get(u"CurrentY")) << "step " << i;
      }
    }
    if (options.recordVectors) {
      EXPECT_EQ(encodeSvg(*runs.box().snapshot(), 96), encodeSvg(*separate.box().snapshot(), 96))
          << "round " << round;
    }
  }
}

}  // namespace
}  // namespace halvorin::picturebox::testing
