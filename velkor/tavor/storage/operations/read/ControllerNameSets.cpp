#include "velkor/tavor/storage/operations/read/ControllerNameSets.h"

#include <algorithm>
#include <iterator>

namespace Operations::controller_info {

namespace {

struct HbaModel {
  const char* family;
  const char* name;
};

// Only these families have HBA models.
constexpr HbaModel kHbaModels[] = {
    {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", "ATTR_VALUE_CONTROLLER_NAME_MELRO_QUEN_E"},
    {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", "ATTR_VALUE_CONTROLLER_NAME_MELRO_ARDEN_E"},
    {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BARROWE", "ATTR_VALUE_CONTROLLER_NAME_BARROWE_HBA"},
    {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SALTERN", "ATTR_VALUE_CONTROLLER_NAME_SALTERN_HBA"},
    {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1", "ATTR_VALUE_CONTROLLER_NAME_OEM1_HBA"},
};

constexpr const char* kEarlyFirmwareModels[] = {
    "ATTR_VALUE_CONTROLLER_NAME_CORRAH",
    "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN",
    "ATTR_VALUE_CONTROLLER_NAME_HESKER",
};

constexpr const char* kLockoutModel = "ATTR_VALUE_CONTROLLER_NAME_QUORRA_DESK";

}  // namespace

bool isHbaModelOf(const std::string& family, const std::string& name) {
  return std::any_of(std::begin(kHbaModels), std::end(kHbaModels),
                     [&](const HbaModel& m) { return family == m.family && name == m.name; });
}

bool isEarlyFirmwareModel(const std::string& name) {
  return std::any_of(std::begin(kEarlyFirmwareModels), std::end(kEarlyFirmwareModels),
                     [&](const char* model) { return name == model; });
}

bool isLockoutModel(const std::string& name) { return name == kLockoutModel; }

}  // namespace Operations::controller_info
