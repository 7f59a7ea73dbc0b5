// The surface reference each module keeps after a call: the next call on the same thread releases
// it (a failing call too, since the reference is stored first), and so does the end of the
// thread; the PDF417 module keeps nothing. Every way of calling is tried, so a reference held
// by the late-bound binding or the call table would show as well.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "halvorin/runtime/error.h"
#include "support/method_call.h"
#include "support/stand_in_surface.h"

namespace halvorin::testing {
namespace {

struct Module {
  const char* name;
  MethodCall good;
  MethodCall bad;  // fails after the module has stored the surface
  bool keepsSurface;
};

std::vector<Module> modules() {
  std::vector<Module> out;
  out.push_back({"Code128",
                 {Method::Code128, 1, 1, u"AB12", false, true},
                 {Method::Code128, 1, 1, u"A\tB", false, false},
                 true});
  out.push_back({"Code39",
                 {Method::Code39, 1, 1, u"CODE39", true, true},
                 {Method::Code39, 1, 1, u"code39", false, false},
                 true});
  out.push_back({"EAN13and8",
                 {Method::EAN13, 1, 1, u"400638133393", false, true},
                 {Method::EAN8, 1, 1, u"96385", false, false},
                 true});
  out.push_back({"pdf417",
                 {Method::PDF417, 1, 1, u"Halvorin", false, false},
                 {Method::PDF417, 1, 1, u"", false, false},
                 false});
  return out;
}

// Makes the call on the surface and lets go of the caller's reference; an error is expected
// exactly when `fails`.
void callAndLetGo(Path path, const MethodCall& call, std::shared_ptr<StandInSurface>& surface,
                  bool fails) {
  bool failed = false;
  try {
    makeCall(path, call, std::move(surface));
  } catch (const runtime::Error&) {
    failed = true;
  }
  surface.reset();
  EXPECT_EQ(failed, fails);
}

constexpr Path kPaths[] = {Path::Direct, Path::LateBound, Path::FactoryLateBound, Path::CallTable};

TEST(SurfaceRelease, TheNextCallOnTheThreadReleasesTheKeptSurface) {
  for (const Module& m : modules()) {
    for (const Path path : kPaths) {
      SCOPED_TRACE(std::string(m.name) + " " + std::string(pathName(path)));
      // A thread of its own, so that no earlier call's state is in the way.
      std::thread([&] {
        auto first = std::make_shared<StandInSurface>();
        const std::weak_ptr<StandInSurface> kept = first;
        callAndLetGo(path, m.good, first, false);
        EXPECT_EQ(kept.expired(), !m.keepsSurface);

        auto second = std::make_shared<StandInSurface>();
        const std::weak_ptr<StandInSurface> keptSecond = second;
        callAndLetGo(path, m.bad, second, true);  // replaced even by a failing call
        EXPECT_TRUE(kept.expired());
        EXPECT_EQ(keptSecond.expired(), !m.keepsSurface);

        auto third = std::make_shared<StandInSurface>();
        callAndLetGo(path, m.good, third, false);
        EXPECT_TRUE(keptSecond.expired());
      }).join();
    }
  }
}

TEST(SurfaceRelease, TheEndOfTheThreadReleasesWhatItsModulesKept) {
  std::vector<std::weak_ptr<StandInSurface>> kept;
  std::thread([&] {
    for (const Module& m : modules()) {
      for (const MethodCall* call : {&m.good, &m.bad}) {
        auto surface = std::make_shared<StandInSurface>();
        kept.push_back(surface);
        callAndLetGo(Path::Direct, *call, surface, call == &m.bad);
      }
    }
    // Each module keeps its own last surface, whatever the others were called with since.
    EXPECT_FALSE(kept[1].expired());  // Code128's failed call
    EXPECT_FALSE(kept[3].expired());  // Code39's
    EXPECT_FALSE(kept[5].expired());  // EAN's
    EXPECT_TRUE(kept[7].expired());   // pdf417 keeps nothing
  }).join();
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i].expired()) << i;
}

TEST(SurfaceRelease, AThreadKeepsOnlyItsOwnSurfaces) {
  // Two threads call the same module; each one's end releases its own surface only.
  auto mine = std::make_shared<StandInSurface>();
  const std::weak_ptr<StandInSurface> keptMine = mine;
  const MethodCall call = modules()[0].good;
  callAndLetGo(Path::Direct, call, mine, false);
  std::weak_ptr<StandInSurface> keptOther;
  std::thread([&] {
    auto other = std::make_shared<StandInSurface>();
    keptOther = other;
    callAndLetGo(Path::Direct, call, other, false);
    EXPECT_FALSE(keptMine.expired());
  }).join();
  EXPECT_TRUE(keptOther.expired());
  EXPECT_FALSE(keptMine.expired());
  // This thread's next call releases it.
  auto next = std::make_shared<StandInSurface>();
  callAndLetGo(Path::Direct, call, next, false);
  EXPECT_TRUE(keptMine.expired());
}

}  // namespace
}  // namespace halvorin::testing
