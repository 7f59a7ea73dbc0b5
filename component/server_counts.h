// How many objects of the library are alive and how many locks its class factory holds: the
// library may be unloaded only when both are 0.
#pragma once

#include <cstdint>

namespace halvorin::component {

void objectCreated() noexcept;
void objectDestroyed() noexcept;
void lockServer(bool lock) noexcept;
bool canUnloadNow() noexcept;

}  // namespace halvorin::component
