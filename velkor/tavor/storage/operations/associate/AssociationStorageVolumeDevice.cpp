#include "velkor/tavor/storage/operations/associate/AssociationStorageVolumeDevice.h"

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationStorageVolumeDevice::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  StorageVolumeLogicalDrivePredicate carries;
  Common::shared_ptr<Core::Device> system = storageSystemFinder(source);
  if (!system || system->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
    buildAssociation(source, &carries, "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE", system);
    return Core::OperationReturn();
  }
  bool hba = false, mixed = false;
  if (system->hasAttribute("ATTR_NAME_CONTROLLER_MODE")) {
    const std::string mode = system->getValueFor("ATTR_NAME_CONTROLLER_MODE");
    hba = mode == "ATTR_VALUE_CONTROLLER_MODE_HBA";
    mixed = mode == "ATTR_VALUE_CONTROLLER_MODE_MIXED";
  } else {
    hba = system->getValueFor("ATTR_NAME_HBA_MODE_ENABLED") == "ATTR_VALUE_HBA_MODE_ENABLED_TRUE";
  }
  int linked = 0;
  if (hba && !mixed) {
    linked = buildAssociation(source, &carries, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", system);
  } else {
    if (mixed) buildAssociation(source, &carries, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", system);
    linked = buildAssociation(source, &carries, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", system);
  }
  if (linked == 0) buildAssociation(source, &carries, "ATTR_VALUE_TYPE_REMOTE_VOLUME", system);
  return Core::OperationReturn();
}

}  // namespace Operations

bool StorageVolumeLogicalDrivePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                                    Common::shared_ptr<Core::Device> candidate) const {
  const std::string identifier = source->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER");
  const std::string type = candidate->getValueFor("ATTR_NAME_TYPE");
  if (type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE" || type == "ATTR_VALUE_TYPE_REMOTE_VOLUME")
    return candidate->hasAttribute("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER") &&
           candidate->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER") == identifier;
  if (type != "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" && type != "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE")
    return false;
  const std::string model = source->getValueFor("ATTR_NAME_VOLUME_MODEL");
  const std::string serial = source->getValueFor("ATTR_NAME_VOLUME_SERIAL_NUMBER");
  if (!model.empty() && !serial.empty() && candidate->hasAttribute("ATTR_NAME_DRIVE_MODEL") &&
      Common::Trim(candidate->getValueFor("ATTR_NAME_DRIVE_MODEL")).find(model) != std::string::npos) {
    if (candidate->hasAttribute("ATTR_NAME_SERIAL_NUMBER") &&
        Common::Trim(candidate->getValueFor("ATTR_NAME_SERIAL_NUMBER")) == serial)
      return true;
    if (candidate->hasAttribute("ATTR_NAME_VPD80_SERIAL_NUMBER") &&
        Common::Trim(candidate->getValueFor("ATTR_NAME_VPD80_SERIAL_NUMBER")) == serial)
      return true;
  }
  return !identifier.empty() && candidate->hasAttribute("ATTR_NAME_WWID") &&
         candidate->getValueFor("ATTR_NAME_WWID") == identifier;
}
