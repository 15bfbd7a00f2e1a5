// Counts of the arrays, logical drives and physical drives below a
// controller by kind, with the cache-array error and the SSD-caching
// warning about write-back without a working battery. Reads only what the
// devices' own reads published; one walk per device kind.
#include <cstdint>

#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations::controller_info {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* kCountAttributes[] = {
    "ATTR_NAME_ARRAY_COUNT",
    "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHE_ARRAY_COUNT",
    "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT",
    "ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT",
    "ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT",
};

struct Counts {
  uint16_t arrays = 0, dataLogicalDrives = 0, acceleratedLogicalDrives = 0, cacheArrays = 0,
           cacheLogicalDrives = 0, encryptedDataLogicalDrives = 0, dataDrives = 0, cacheDrives = 0,
           spareDrives = 0, unassignedDrives = 0, hbaModeDrives = 0, encryptedArrayDrives = 0;
};

Core::DeviceList devicesOfType(const DevicePtr& root, const char* type) {
  Core::DeviceFinder finder(root);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(type)));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

bool isCacheArray(const Core::Device& array) {
  return array.hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
}

bool encryptionOn(const Core::Device& logicalDrive) {
  return logicalDrive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
}

void countArrays(const DevicePtr& root, Counts& n) {
  for (const DevicePtr& array : devicesOfType(root, "ATTR_VALUE_TYPE_ARRAY")) {
    ++n.arrays;
    if (isCacheArray(*array)) ++n.cacheArrays;
    for (const DevicePtr& logicalDrive : logicalDriveFinder(array)) {
      if (!encryptionOn(*logicalDrive)) continue;
      if (const auto* a = dynamic_cast<const Schema::Array*>(array.get()))
        n.encryptedArrayDrives = static_cast<uint16_t>(n.encryptedArrayDrives + a->dataDriveList().count());
      break;
    }
  }
}

void countLogicalDrives(const Common::list<DevicePtr>& logicalDrives, Counts& n) {
  for (const DevicePtr& ld : logicalDrives) {
    if (!ld->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_TYPE")) continue;
    const std::string type = ld->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE");
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA") {
      ++n.dataLogicalDrives;
      if (encryptionOn(*ld)) ++n.encryptedDataLogicalDrives;
    } else if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE") {
      ++n.cacheLogicalDrives;
    }
    if (ld->hasAttributeAndIs("ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"))
      ++n.acceleratedLogicalDrives;
  }
}

bool inCacheArray(const Core::Device& drive) {
  if (!drive.hasAssociation("ASSOCIATION_DATA_DRIVE")) return false;
  const auto association = drive.getAssociation("ASSOCIATION_DATA_DRIVE");
  if (!association) return false;
  for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
    if (*it && isCacheArray(**it)) return true;
  return false;
}

void countPhysicalDrives(const DevicePtr& root, Counts& n) {
  for (const DevicePtr& drive : devicesOfType(root, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) {
    const std::string type = drive->hasAttribute("ATTR_NAME_DRIVE_TYPE") ? drive->getValueFor("ATTR_NAME_DRIVE_TYPE") : "";
    const bool exposed = drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    if (type == "ATTR_VALUE_DRIVE_TYPE_DATA") {
      ++(inCacheArray(*drive) ? n.cacheDrives : n.dataDrives);
    } else if (type == "ATTR_VALUE_DRIVE_TYPE_SPARE") {
      ++n.spareDrives;
    } else if (type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE") {
      ++n.hbaModeDrives;
    } else if (type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING") {
      if (exposed) ++n.hbaModeDrives;
    } else if (type == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") {
      ++n.unassignedDrives;
      if (exposed) ++n.hbaModeDrives;
    }
  }
}

bool noBatteryWarningApplies(const Core::Device& c) {
  return c.hasAttributeAndIs("ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED") &&
         !c.hasAttributeAndIs("ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK") &&
         c.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE") &&
         c.getValueFor("ATTR_NAME_SSD_CACHING_VERSION") != "1";
}

}  // namespace

void clearDriveTypeCounts(Schema::ArrayController& controller) {
  for (const char* name : kCountAttributes) controller.Clear(name);
  controller.Clear("ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT");
  controller.Clear("ATTR_NAME_CACHE_ARRAY_COUNT_ERROR");
  controller.Clear("ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING");
}

void publishDriveTypeCounts(Schema::ArrayController& controller) {
  for (const char* name : kCountAttributes) controller.Clear(name);
  const DevicePtr root = controller.getDevicePtr();
  Counts n;
  countArrays(root, n);
  const Common::list<DevicePtr> logicalDrives = logicalDriveFinder(root);
  countLogicalDrives(logicalDrives, n);
  set(controller, "ATTR_NAME_ARRAY_COUNT", decimal(n.arrays));
  set(controller, "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", decimal(n.dataLogicalDrives));
  set(controller, "ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", decimal(n.acceleratedLogicalDrives));
  set(controller, "ATTR_NAME_CACHE_ARRAY_COUNT", decimal(n.cacheArrays));
  set(controller, "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", decimal(n.cacheLogicalDrives));
  set(controller, "ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", decimal(n.encryptedDataLogicalDrives));

  controller.Clear("ATTR_NAME_CACHE_ARRAY_COUNT_ERROR");
  if (n.cacheArrays >= 2)
    set(controller, "ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE");

  countPhysicalDrives(root, n);
  set(controller, "ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", decimal(n.dataDrives));
  set(controller, "ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", decimal(n.cacheDrives));
  set(controller, "ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", decimal(n.spareDrives));
  set(controller, "ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", decimal(n.unassignedDrives));
  set(controller, "ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT", decimal(n.hbaModeDrives));
  if (controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
    set(controller, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", decimal(n.encryptedArrayDrives));

  controller.Clear("ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING");
  if (!noBatteryWarningApplies(controller)) return;
  for (const DevicePtr& ld : logicalDrives) {
    if (ld->hasAttributeAndIs("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK")) {
      set(controller, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE");
      return;
    }
  }
}

}  // namespace Operations::controller_info
