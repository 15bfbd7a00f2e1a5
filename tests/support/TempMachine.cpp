#include "tests/support/TempMachine.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "emulator/Families.h"
#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"

namespace testsupport {

TempMachine::TempMachine(const std::string& description) : dir_("machine") {
  setDescription(description);
}

void TempMachine::setDescription(const std::string& description) const {
  if (!nlohmann::json::accept(description)) {
    throw std::invalid_argument("test machine description is not valid JSON:\n" + description);
  }
  dir_.write("machine.json", description);
}

std::string TempMachine::hostFile(const std::string& absolute) const {
  return dir_.read("root" + absolute);
}

EmulatedOsGuard::EmulatedOsGuard(const std::string& machineDirectory)
    : EmulatedOsGuard(machineDirectory, emulator::builtInFamilies()) {}

EmulatedOsGuard::EmulatedOsGuard(const std::string& machineDirectory,
                                 const emulator::FamilyList& families) {
  auto os = std::make_unique<emulator::EmulatedOs>(machineDirectory, families);
  os_ = os.get();
  previous_ = platform::setOs(std::move(os));
}

EmulatedOsGuard::~EmulatedOsGuard() { platform::setOs(std::move(previous_)); }

}  // namespace testsupport
