#include "symbologies/code39/validate_code39.h"

#include <algorithm>

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/code39/code39_tables.h"

namespace halvorin::code39 {

bool ValidateCode39Text(Code39State& state) {
  std::erase(state.DataText, u'*');
  const auto n = runtime::checkedNarrow<std::int16_t>(state.DataText.size());
  for (std::int16_t i = 0; i < n; ++i) {
    if (positionInCharSet(state, state.DataText[static_cast<std::size_t>(i)]) ==
        std::u16string_view::npos) {
      runtime::raiseObjectError(kErrorSource, kInvalidCharacter);
    }
  }
  return true;
}

}  // namespace halvorin::code39
