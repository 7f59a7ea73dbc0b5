// What the fuzz targets share: calls, surfaces and texts made from the fuzzer's bytes, and the
// one verdict on a call (the checks of tests/support/call_check.h), which stops the fuzzer with
// the call and the fault when a call did not end as it must.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

#include "support/call_check.h"
#include "support/method_call.h"

namespace halvorin::fuzzing {

// A text for the method: mostly characters it takes, so that inputs reach the drawing, mixed
// with characters it refuses or that sit next to them; or any UTF-16 code units; now and then
// repeated past the 16-bit counts.
std::u16string textFor(FuzzedDataProvider& in, testing::Method method);

// A whole call of the method. On the picture box bar heights stay small: the box's own size
// limits are tested with the box, and a gigabyte raster per input would only slow the search.
testing::MethodCall callOf(FuzzedDataProvider& in, testing::Method method, bool onPictureBox);

// The stand-in mostly; the picture box, an empty reference or a surface lacking one member of
// the contract sometimes.
testing::SurfaceChoice surfaceOf(FuzzedDataProvider& in);

// With HALVORIN_FUZZ_VERBOSE set in the environment, prints the call (to see what a corpus holds).
void show(const testing::MethodCall& call, const testing::SurfaceChoice& surface,
          std::string_view context);

// Stops the fuzzer (abort) with a message when `fault` is not empty.
void require(std::string_view fault, const testing::MethodCall& call, std::string_view context);

// Checks a recorded call with checkCall.
void requireSound(const testing::MethodCall& call, const testing::SurfaceChoice& surface,
                  const testing::CallRecord& record, std::string_view context);

}  // namespace halvorin::fuzzing
