#include "ean/draw_ean.h"

#include "halvorin/runtime/error.h"

namespace halvorin::ean {

// Placeholder until the module lands.
void DrawEAN(std::u16string&, runtime::ObjectRef&, std::int16_t&, std::u16string&, bool) {
  runtime::raise(runtime::RuntimeError::InvalidProcedureCall);
}

}  // namespace halvorin::ean
