#include "symbologies/ean/ean_state.h"

namespace halvorin::ean {

EANState& moduleState() {
  thread_local EANState state;
  return state;
}

}  // namespace halvorin::ean
