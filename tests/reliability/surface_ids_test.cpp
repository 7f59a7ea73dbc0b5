// A module keeps the member ids it looked up on a surface for its next call on the same object.
// Surfaces number their members differently, so ids kept for one object and used on another
// would call the wrong members: every call here must make exactly what the same call makes on a
// thread that has looked nothing up, whatever surface came before it (another kind, one that
// lacks a member, a new object where a released one was).
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "halvorin/image/picture.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "support/error_number.h"
#include "support/method_call.h"
#include "support/stand_in_surface.h"
#include "support/surface_without.h"

namespace halvorin::testing {
namespace {

const MethodCall kCalls[] = {
    {Method::Code128, 1, 1, u"AB12cd", false, true},
    {Method::Code39, 1, 1, u"CODE39", true, true},
    {Method::EAN13, 1, 1, u"400638133393", false, true},
    {Method::EAN8, 1, 1, u"9638507", false, false},
    {Method::PDF417, 1, 1, u"Halvorin", false, false},
};

// The operations of the call on a new stand-in surface.
std::vector<std::string> operationsOn(const MethodCall& call) {
  Recording recording;
  const auto surface = std::make_shared<runtime::RecordingObject>(
      std::make_shared<StandInSurface>(), "surface", recording.listener());
  makeCall(Path::Direct, call, surface);
  return recording.describe();
}

std::vector<std::uint32_t> pixelsOn(const MethodCall& call,
                                    const std::shared_ptr<picturebox::PictureBox>& box) {
  if (call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
  makeCall(Path::Direct, call, box);
  return box->snapshot()->pixels();
}

// The error number the call raises on a surface that lacks `member`.
std::int32_t errorWithout(const MethodCall& call, const std::u16string& member) {
  return errorNumberOf([&] {
    makeCall(Path::Direct, call,
             std::make_shared<SurfaceWithout>(std::make_shared<StandInSurface>(), member));
  });
}

// One call on each kind of surface in turn, on one thread.
void callEachSurfaceInTurn(const MethodCall& call, const std::vector<std::string>& operations,
                           const std::vector<std::uint32_t>& pixels) {
  const auto box = std::make_shared<picturebox::PictureBox>();
  EXPECT_EQ(pixelsOn(call, box), pixels);
  EXPECT_EQ(operationsOn(call), operations);  // after the box
  EXPECT_EQ(pixelsOn(call, box), pixels);     // after a stand-in
  // A surface without the member each draws with.
  EXPECT_EQ(errorWithout(call, call.method == Method::PDF417 ? u"Print" : u"Line"), 438);
  EXPECT_EQ(operationsOn(call), operations);  // a new stand-in, perhaps where the last was
  EXPECT_EQ(operationsOn(call), operations);
  EXPECT_EQ(pixelsOn(call, std::make_shared<picturebox::PictureBox>()), pixels);  // a new box
}

TEST(SurfaceIds, EachCallMakesWhatItMakesOnAFreshThread) {
  for (const MethodCall& call : kCalls) {
    std::vector<std::string> operations;
    std::vector<std::uint32_t> pixels;
    // Each on a thread of its own: nothing looked up before.
    std::thread([&] { operations = operationsOn(call); }).join();
    std::thread([&] {
      pixels = pixelsOn(call, std::make_shared<picturebox::PictureBox>());
    }).join();
    ASSERT_FALSE(operations.empty());

    const std::string name(methodName(call.method).begin(), methodName(call.method).end());
    std::thread([&] {
      SCOPED_TRACE(name);
      try {
        callEachSurfaceInTurn(call, operations, pixels);
      } catch (const runtime::Error& error) {
        ADD_FAILURE() << "error " << error.number();  // a member called with another's id
      }
    }).join();
  }
}

}  // namespace
}  // namespace halvorin::testing
