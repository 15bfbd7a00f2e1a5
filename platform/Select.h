// Chooses the process's Os at start: the emulated machine named by the
// environment variable EMULATED_MACHINE, or the real kernel when it is unset.
#pragma once

#include <string>

namespace platform {

// Returns false, with a message in *error, when EMULATED_MACHINE names a
// machine that cannot be loaded (or this build has no emulator).
bool selectOsFromEnvironment(std::string* error);

}  // namespace platform
