#include "symbologies/ean/validate_ean.h"

#include <string>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::ean {
bool isEAN13(std::u16string_view kind) { return kind == kEAN13Kind; }

std::int16_t dataDigitCount(std::u16string_view kind) { return isEAN13(kind) ? 12 : 7; }

bool ValidateBarText(const EANState& state) {
  const std::int16_t expected = dataDigitCount(state.KindText);
  if (state.DigitText.size() != static_cast<std::size_t>(expected)) {
    std::u16string description = u"Should be ";
    description += runtime::fromUtf8(std::to_string(expected));
    description += u" Digit Numbers";
    runtime::raiseObjectError(state.KindText, description);
  }
  for (const char16_t c : state.DigitText) {
    if (c < u'0' || c > u'9') {
      runtime::raiseObjectError(state.KindText, u"An Invalid Character Found in Bar Text");
    }
  }
  return true;
}

}  // namespace halvorin::ean
