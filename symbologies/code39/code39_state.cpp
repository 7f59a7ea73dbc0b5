#include "symbologies/code39/code39_state.h"

namespace halvorin::code39 {

Code39State& moduleState() {
  thread_local Code39State state;
  return state;
}

}  // namespace halvorin::code39
