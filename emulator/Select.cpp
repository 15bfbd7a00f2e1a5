// Placeholder until the emulated machine is wired in.
#include <cstdlib>

#include "platform/Select.h"

namespace platform {

bool selectOsFromEnvironment(std::string* error) {
  const char* dir = std::getenv("EMULATED_MACHINE");
  if (dir == nullptr || *dir == '\0') return true;
  if (error != nullptr) *error = "EMULATED_MACHINE is set, but the emulated machine is not built yet";
  return false;
}

}  // namespace platform
