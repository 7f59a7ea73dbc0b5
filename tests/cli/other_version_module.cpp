// A module of another version of Halvorin: it has the read-back module's entry point, but speaks
// no interface this library asks for, as a module left over from an older install would.
#include <cstdint>

#include "api/read_back_module.h"

extern "C" __attribute__((visibility("default"))) const HalvorinReadBackModule*
halvorin_read_back_module(std::uint32_t /*abi*/) {
  return nullptr;
}
