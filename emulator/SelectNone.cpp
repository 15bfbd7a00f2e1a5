// Build without the emulated machine: only the real kernel is available.
#include <cstdlib>

#include "platform/Select.h"

namespace platform {

bool selectOsFromEnvironment(std::string* error) {
  const char* dir = std::getenv("EMULATED_MACHINE");
  if (dir == nullptr || *dir == '\0') return true;
  if (error != nullptr) *error = "EMULATED_MACHINE is set, but this build has no emulated machine";
  return false;
}

}  // namespace platform
