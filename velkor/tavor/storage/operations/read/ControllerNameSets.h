// The controller models that the controller information read treats apart:
// each family's host-bus-adapter models, the models whose early firmware
// needs an upgrade, and the model that reports its encryption configuration
// as locked out. Names are the identification table's controller names.
#pragma once

#include <string>

namespace Operations::controller_info {

// True when name is one of the HBA models listed for family (a name counts
// only in its own family's list).
bool isHbaModelOf(const std::string& family, const std::string& name);
bool isEarlyFirmwareModel(const std::string& name);
bool isLockoutModel(const std::string& name);

}  // namespace Operations::controller_info
