// Makes a quenBarcode call on a fresh recorded surface and checks what it left against what the
// call must do: either the documented error (number, source and description) after exactly the
// operations that come before it, or a complete drawing. A complete drawing is every operation
// in order; for the bar codes one Line per module at the right place, bars that read back as the
// text with its check character or digit, the caption and the Picture set; for pdf417 a glyph
// string whose row indicators and error correction check out and whose data codewords give back
// exactly the text's bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "halvorin/runtime/error.h"
#include "runtime/recording_object.h"
#include "support/method_call.h"

namespace halvorin::testing {

enum class SurfaceKind {
  StandIn,     // the stand-in surface with fixed text sizes
  PictureBox,  // the built-in raster picture box
  Nothing,     // an empty reference
  Without,     // the stand-in lacking one member
};

struct SurfaceChoice {
  SurfaceKind kind = SurfaceKind::StandIn;
  std::u16string lackingMember;  // for Without
};

// What a call left: its error, if any, every operation made on the surface (a failing one
// included), and whether the surface's Picture holds a picture afterwards.
struct CallRecord {
  std::optional<runtime::Error> error;
  std::vector<runtime::Operation> operations;
  bool pictureSet = false;
};

// Makes the call on a new surface of the given kind, recording its operations. A picture box for
// pdf417 is set up for pixel drawing first, as hosts do.
CallRecord recordCall(Path path, const MethodCall& call, const SurfaceChoice& surface);

// Why the record is not what the call must leave; empty when it is.
std::string checkCall(const MethodCall& call, const SurfaceChoice& surface,
                      const CallRecord& record);

// Why two records of one call differ (their errors or their operations); empty when they agree.
std::string compareRecords(const CallRecord& a, const CallRecord& b);

// "Code128(1.5, "AB12", caption)"-style, for messages.
std::string describe(const MethodCall& call);

}  // namespace halvorin::testing
