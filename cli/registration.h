// halvorin register / unregister: the library's own entry points, reported to the user.
#pragma once

#include <ostream>

namespace halvorin::cli {

// Registers (or unregisters) the library this command runs with. Returns the exit status.
int changeRegistration(bool registering, std::ostream& report);

}  // namespace halvorin::cli
