#include "velkor/tavor/storage/operations/discover/HbaModeFilter.h"

#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

Core::FilterReturn refusedFor(const char* reason, const char* comment) {
  Core::FilterReturn verdict;
  verdict.setAvailable(false);
  verdict.Receive(
      Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
  verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
  return verdict;
}

}  // namespace

Common::list<Common::shared_ptr<Core::Device>> physicalDriveFinder(Common::shared_ptr<Core::Device> root) {
  Core::DeviceList found;
  if (!root) return found;
  Core::DeviceFinder finder(root);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_PHYSICAL_DRIVE")));
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

Core::FilterReturn FilterControllerStatusHBAMode::applyImpl(Common::shared_ptr<Core::Device> device) const {
  // A device with no array controller above it has no HBA mode to refuse.
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (!controller) return Core::FilterReturn();
  const bool hbaEnabled = controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MODE_ENABLED");
  const bool mixedMode = controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
  const bool inHbaMode = controller->hasAttribute("ATTR_NAME_CONTROLLER_MODE") &&
                         controller->getValueFor("ATTR_NAME_CONTROLLER_MODE") == "ATTR_VALUE_CONTROLLER_MODE_HBA";
  if (inHbaMode || hbaEnabled)
    return refusedFor("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE",
                      "Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot");
  if (!mixedMode) return Core::FilterReturn();
  for (const auto& drive : physicalDriveFinder(controller)) {
    if (drive->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_FAILED") continue;
    if (drive->hasAttributeAndIsFalse("ATTR_NAME_DRIVE_PORTS_MATCH"))
      return refusedFor("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS",
                        "The controller has connected physical drives with mismatched port modes.");
  }
  return Core::FilterReturn();
}

}  // namespace Operations
