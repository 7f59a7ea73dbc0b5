// The facade end to end: every symbology at every scale, with and without its quiet zone, read
// back from its PNG by zxing-cpp (and the linear codes by zbar too), with the same operations on
// the surface at every scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "api/render.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/error.h"
#include "readers.h"
#include "runtime/recording_object.h"

namespace halvorin {
namespace {

struct Symbol {
  Symbology symbology;
  std::string text;
  bool caption;
  bool check;
  std::string reading;  // what a scanner reads
};

std::ostream& operator<<(std::ostream& out, const Symbol& s) {
  return out << nameOf(s.symbology) << " " << s.text;
}

const Symbol kSymbols[] = {
    {Symbology::Code128, "AB12cd", true, false, "AB12cd"},
    {Symbology::Code128, "1234567890", false, false, "1234567890"},
    {Symbology::Code39, "CODE-39", true, true, "CODE-39P"},
    {Symbology::Code39, "*A1 $/+%*", false, false, "A1 $/+%"},
    {Symbology::EAN13, "400638133393", true, false, "4006381333931"},
    {Symbology::EAN13, "012345678901", false, false, "0123456789012"},
    {Symbology::EAN8, "9638507", true, false, "96385074"},
    {Symbology::PDF417, "Halvorin PDF417, 2026-12-24", false, false, "Halvorin PDF417, 2026-12-24"},
};

Options optionsFor(const Symbol& s, int scale, QuietZone quietZone) {
  return Options{.caption = s.caption,
                 .scale = scale,
                 .quietZone = quietZone,
                 .checkCharacter = s.check,
                 .verify = true};
}

// The operations the library made on the surface, as JSON lines.
std::string traceOf(const Symbol& s, const Options& options) {
  std::string lines;
  api::Hooks hooks;
  hooks.wrapSurface = [&lines](runtime::ObjectRef surface) -> runtime::ObjectRef {
    return std::make_shared<runtime::RecordingObject>(
        std::move(surface), "surface",
        [&lines](const runtime::Operation& op) { lines += runtime::toJsonLine(op) + "\n"; });
  };
  api::render(s.symbology, std::u16string(s.text.begin(), s.text.end()), options, hooks);
  return lines;
}

class EverySymbol : public ::testing::TestWithParam<Symbol> {};

TEST_P(EverySymbol, ReadsBackAtEveryScaleWithAndWithoutItsQuietZone) {
  const Symbol& s = GetParam();
  for (const QuietZone quietZone : {QuietZone(), QuietZone::none()}) {
    const std::string trace = traceOf(s, optionsFor(s, 1, quietZone));
    ASSERT_FALSE(trace.empty());
    for (int scale = 1; scale <= 4; ++scale) {
      SCOPED_TRACE("scale " + std::to_string(scale) +
                   (quietZone.kind() == QuietZone::Kind::None ? ", no quiet zone" : ""));
      const Image image = draw(s.symbology, s.text, optionsFor(s, scale, quietZone));
      EXPECT_EQ(image.scale(), scale);
      EXPECT_EQ(image.dpi(), 96.0 * scale);
      EXPECT_TRUE(image.warnings().empty());
      const auto pixels = testing::readPng(image.png());
      ASSERT_TRUE(pixels);
      EXPECT_EQ(pixels->width, image.width());
      EXPECT_EQ(testing::zxingRead(*pixels, s.symbology), s.reading);
      if (s.symbology != Symbology::PDF417 && scale >= 2) {
        EXPECT_EQ(testing::zbarRead(*pixels, s.symbology), s.reading);
      }
      EXPECT_EQ(traceOf(s, optionsFor(s, scale, quietZone)), trace);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Symbols, EverySymbol, ::testing::ValuesIn(kSymbols));

// The pixels per metre in the PNG's pHYs chunk, across and down.
std::pair<std::uint32_t, std::uint32_t> densityOf(const std::vector<std::uint8_t>& png) {
  const std::string bytes(png.begin(), png.end());
  const std::size_t at = bytes.find("pHYs");
  if (at == std::string::npos || at + 13 > bytes.size()) return {0, 0};
  const auto word = [&](std::size_t i) {
    return std::uint32_t{png[i]} << 24 | std::uint32_t{png[i + 1]} << 16 |
           std::uint32_t{png[i + 2]} << 8 | std::uint32_t{png[i + 3]};
  };
  return {word(at + 4), word(at + 8)};
}

TEST(Resolution, ThePngStatesThePixelsPerInchOfItsDevicePixels) {
  for (const auto& [dpi, scale] : {std::pair{96.0, 2}, std::pair{100.0, 3}, std::pair{300.0, 1}}) {
    const Image image = draw(Symbology::Code39, "A1", {.scale = scale, .dpi = dpi});
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi * scale / 0.0254));
    EXPECT_EQ(densityOf(image.png()), std::pair(perMetre, perMetre)) << dpi << " " << scale;
  }
}

// Draws at different resolutions on several threads, each with a screen of its own: each gives
// what it gives alone.
TEST(Threads, DrawAtTheirOwnResolutions) {
  const double resolutions[] = {72, 96, 150, 300};
  std::vector<std::vector<std::uint8_t>> alone;
  for (const double dpi : resolutions) {
    alone.push_back(draw(Symbology::Code128, "AB12", {.caption = true, .dpi = dpi}).png());
  }
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const std::size_t k = (t + static_cast<std::size_t>(i)) % 4;
        const auto png =
            draw(Symbology::Code128, "AB12", {.caption = true, .dpi = resolutions[k]}).png();
        if (png != alone[k]) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

std::size_t blackPixels(const Image& image) {
  const auto pixels = image.pixels();
  return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), 0x000000u));
}

// A caption wider than the bars (its points grow with the resolution, the bars' modules do not)
// is kept whole without a quiet zone: the same ink as with one.
TEST(Caption, IsWholeWithoutAQuietZone) {
  const std::pair<Symbology, std::vector<std::string>> texts[] = {
      {Symbology::Code128, {"AB12cd", "Wq", "1234", "x!Z"}},
      {Symbology::Code39, {"CODE-39", "W", "A1 $"}},
      {Symbology::EAN13, {"400638133393", "012345678901"}},
      {Symbology::EAN8, {"9638507"}},
  };
  for (const auto& [symbology, list] : texts) {
    for (const std::string& text : list) {
      for (const double dpi : {203.0, 300.0, 600.0}) {
        SCOPED_TRACE(std::string(nameOf(symbology)) + " " + text + " at " + std::to_string(dpi));
        const Options standard{.caption = true, .dpi = dpi};
        Options none = standard;
        none.quietZone = QuietZone::none();
        const Image framed = draw(symbology, text, standard);
        const Image bare = draw(symbology, text, none);
        EXPECT_EQ(blackPixels(bare), blackPixels(framed));
        EXPECT_LE(bare.width(), framed.width());
      }
    }
  }
}

TEST(Caption, ThatThePictureBoxCannotHoldWholeIsAnError) {
  try {
    draw(Symbology::Code128, "ABCD", {.caption = true, .dpi = 14400, .captionPoints = 8});
    FAIL() << "drawn";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 7);
    EXPECT_EQ(e.source(), "Halvorin");
    EXPECT_EQ(e.description(), "Out of memory");
    EXPECT_NE(e.detail().find("the caption does not fit whole"), std::string::npos) << e.detail();
  }
  // Without the caption the symbol fits.
  EXPECT_NO_THROW(draw(Symbology::Code128, "ABCD", {.dpi = 14400}));
}

// Passes every call on to the surface, but raises 5 at the `at`th call of one member: a host's
// surface that fails in the middle of a symbol.
class FailingSurface final : public runtime::Dispatch {
 public:
  FailingSurface(runtime::ObjectRef inner, std::u16string_view member, int at)
      : inner_(std::move(inner)), failing_(inner_->memberId(member)), left_(at) {}
  runtime::DispId memberId(std::u16string_view name) override { return inner_->memberId(name); }
  runtime::Variant invoke(runtime::DispId id, runtime::Invoke kind,
                          std::span<runtime::Variant> args) override {
    if (id == failing_ && --left_ == 0) runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
    return inner_->invoke(id, kind, args);
  }

 private:
  runtime::ObjectRef inner_;
  runtime::DispId failing_;
  int left_;
};

// A draw that fails part of the way leaves the thread's box in the middle of things (a run of
// modules storing, a font, colours, a picture, the print position, another scale mode): the next
// draw on the thread gives exactly what a draw on a new thread, with a new box, gives.
TEST(ThreadBox, DrawsAsANewBoxAfterADrawThatFailedMidWay) {
  for (const Symbol& s : kSymbols) {
    // The 30th module, a PDF417's rows, a caption.
    const bool pdf417 = s.symbology == Symbology::PDF417;
    const auto failAt = [](std::u16string_view member, int at) {
      return [member, at](runtime::ObjectRef surface) -> runtime::ObjectRef {
        return std::make_shared<FailingSurface>(std::move(surface), member, at);
      };
    };
    std::vector<api::Hooks> failures(3);
    failures[0].wrapSurface = pdf417 ? failAt(u"Print", 1) : failAt(u"Line", 30);
    failures[1].wrapSurface = failures[0].wrapSurface;
    failures[1].recordVectors = true;  // a box with vectors too
    failures[2].call = [](api::MethodCall& call) {
      api::callLinked(call);
      const runtime::ObjectRef& box = call.surface;
      runtime::putProperty(box, u"ForeColor", std::int32_t{0x0000FF});
      runtime::putProperty(box, u"FontName", u"DejaVu Serif");
      runtime::putProperty(box, u"FontSize", 30.0f);
      runtime::putProperty(box, u"CurrentX", 7.0);
      runtime::putRefProperty(box, u"Picture", runtime::getProperty(box, u"Image").toObject());
      runtime::putProperty(box, u"BackColor", std::int32_t{0x00FF00});
      runtime::putProperty(box, u"ScaleMode", std::int16_t{1});
      runtime::raise(runtime::RuntimeError::Overflow);
    };
    if (s.caption) failures.emplace_back().wrapSurface = failAt(u"Print", 1);
    const Options options{.caption = s.caption, .checkCharacter = s.check};
    std::vector<std::uint8_t> onNewBox;
    std::thread([&] { onNewBox = draw(s.symbology, s.text, options).png(); }).join();
    for (std::size_t f = 0; f < failures.size(); ++f) {
      const std::u16string text(s.text.begin(), s.text.end());
      EXPECT_THROW(api::render(s.symbology, text, options, failures[f]), Error) << s << " " << f;
      EXPECT_EQ(draw(s.symbology, s.text, options).png(), onNewBox) << s << " after " << f;
    }
  }
}

// The pixels are made on first use: that allocates, and may fail.
TEST(ImagePixels, MayReportThatTheyDoNotFit) {
  EXPECT_FALSE(noexcept(std::declval<const Image&>().pixels()));
}

}  // namespace
}  // namespace halvorin
