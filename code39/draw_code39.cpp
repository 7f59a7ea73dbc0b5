#include "code39/draw_code39.h"

#include "halvorin/runtime/error.h"

namespace halvorin::code39 {

// Placeholder until the module lands.
void DrawCode39(runtime::ObjectRef&, double&, std::u16string&, bool&, bool) {
  runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
}

}  // namespace halvorin::code39
