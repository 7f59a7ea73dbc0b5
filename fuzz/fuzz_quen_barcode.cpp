// Every method of quenBarcode, made every way a host makes it (directly, late-bound by name on
// createQuenBarcode()'s object, late-bound on the class factory's object, through the direct
// call table), on the recording stand-in, the picture box, an empty reference or a surface
// lacking one member. Each call must end either in its documented error after exactly the
// operations that come before it, or in a complete drawing that reads back as the text (see
// tests/support/call_check.h); and a call made another way than directly must make the same
// operations and raise the same error as the direct one.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvorin::testing;
  FuzzedDataProvider in(data, size);
  const auto method = static_cast<Method>(in.ConsumeIntegralInRange<int>(0, 4));
  const auto path = static_cast<Path>(in.ConsumeIntegralInRange<int>(0, 3));
  const SurfaceChoice surface = halvorin::fuzzing::surfaceOf(in);
  const MethodCall call =
      halvorin::fuzzing::callOf(in, method, surface.kind == SurfaceKind::PictureBox);

  const CallRecord record = recordCall(path, call, surface);
  halvorin::fuzzing::requireSound(call, surface, record, pathName(path));
  if (path != Path::Direct && surface.kind != SurfaceKind::PictureBox) {
    halvorin::fuzzing::require(compareRecords(recordCall(Path::Direct, call, surface), record),
                               call, "direct against another way");
  }
  return 0;
}
