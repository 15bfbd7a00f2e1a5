#include "velkor/tavor/config/filters/FilterConfiguredController.h"

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace {

// A physical drive at or below the device whose status is the given one.
bool hasDriveWithStatus(const Common::shared_ptr<Core::Device>& device, const char* status) {
  for (auto it = device->beginChild(); it != device->endChild(); ++it) {
    if ((*it)->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" &&
        (*it)->getValueFor("ATTR_NAME_STATUS") == status)
      return true;
    if (hasDriveWithStatus(*it, status)) return true;
  }
  return false;
}

}  // namespace

Core::FilterReturn FilterConfiguredController::applyImpl(Common::shared_ptr<Core::Device> device) const {
  Core::FilterReturn verdict(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"));
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (controller) {
    const std::string count = controller->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT");
    const bool hasLogicalDrives = !count.empty() && count.find_first_not_of('0') != std::string::npos;
    if (hasLogicalDrives && (hasDriveWithStatus(controller, "ATTR_VALUE_STATUS_OK") ||
                             hasDriveWithStatus(controller, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"))) {
      Core::FilterReturn available;
      return available;
    }
  }
  verdict.Receive(
      Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "There are no logical drives on this controller"));
  return verdict;
}
