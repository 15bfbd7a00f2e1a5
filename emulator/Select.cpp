// Chooses the emulated machine named by EMULATED_MACHINE, or the real kernel.
#include "emulator/Select.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include "emulator/Families.h"
#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "platform/Select.h"

namespace emulator {

bool selectMachineFromEnvironment(const FamilyList& families, std::string* error) {
  const char* dir = std::getenv("EMULATED_MACHINE");
  if (dir == nullptr || *dir == '\0') return true;
  try {
    platform::setOs(std::make_unique<EmulatedOs>(dir, families));
  } catch (const std::exception& e) {
    if (error != nullptr) {
      // One line, whatever a family's message holds.
      std::string message = std::string("EMULATED_MACHINE: ") + e.what();
      for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
      }
      *error = message;
    }
    return false;
  }
  return true;
}

}  // namespace emulator

namespace platform {

bool selectOsFromEnvironment(std::string* error) {
  return emulator::selectMachineFromEnvironment(emulator::builtInFamilies(), error);
}

}  // namespace platform
