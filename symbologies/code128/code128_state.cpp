#include "symbologies/code128/code128_state.h"

namespace halvorin::code128 {

Code128State& moduleState() {
  thread_local Code128State state;
  return state;
}

}  // namespace halvorin::code128
