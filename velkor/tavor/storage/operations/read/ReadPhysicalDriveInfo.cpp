#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"

#include <vector>

#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

// Removed before every run: present afterwards only when this run says so.
const char* const kRemovedEachRun[] = {
    "ATTR_NAME_ERASE_STATUS", "ATTR_NAME_ERASE_PATTERN", "ATTR_NAME_ERASE_PERCENT_COMPLETE",
    "ATTR_NAME_SANITIZE_ESTIMATED_TIME", "ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", "ATTR_NAME_QRB_SUPPORT",
    "ATTR_NAME_CURRENT_TEMPERATURE", "ATTR_NAME_TEMPERATURE_THRESHOLD", "ATTR_NAME_MAXIMUM_TEMPERATURE",
    "ATTR_NAME_BOOT_TARGET"};

// Facts that a readable record states again, removed when the drive
// answers so that nothing of an earlier state of the drive lingers (an
// identifier now reading zero, a serial field now empty, a reason no longer
// given, a path no longer there, counters or data the controller no longer
// returns).
const char* const kRemovedWhenIdentified[] = {
    "ATTR_NAME_DRIVE_UNIQUE_ID", "ATTR_NAME_DRIVE_UNIQUE_ID_LONG", "ATTR_NAME_SERIAL_NUMBER",
    "ATTR_NAME_DRIVE_MODEL", "ATTR_NAME_VPD80_SERIAL_NUMBER", "ATTR_NAME_SERIAL_NUMBER_MISMATCH",
    "ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "ATTR_NAME_WWID", "ATTR_NAME_DRIVE_UNSUPPORTED_REASON",
    "ATTR_NAME_MULTI_DOMAIN_PATHS", "ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH",
    "ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS", "ATTR_NAME_MULTI_DOMAIN_PATH_0", "ATTR_NAME_MULTI_DOMAIN_PATH_1",
    "ATTR_NAME_MULTI_DOMAIN_PATH_2", "ATTR_NAME_MULTI_DOMAIN_PATH_3", "ATTR_NAME_MULTI_DOMAIN_STATUS",
    "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU", "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER",
    "ATTR_NAME_MNP_SERVICE_HOURS", "ATTR_NAME_MNP_PREDICTIVE_FAILURES", "ATTR_NAME_MNP_SECTORS_READ",
    "ATTR_NAME_MNP_SECTORS_WRITTEN", "ATTR_NAME_MNP_HARD_READ_ERRORS", "ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS",
    "ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS", "ATTR_NAME_MNP_HARD_WRITE_ERRORS",
    "ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS", "ATTR_NAME_MNP_SEEK_COUNT", "ATTR_NAME_MNP_SEEK_ERRORS",
    "ATTR_NAME_MNP_HOT_PLUG_COUNT", "ATTR_NAME_MNP_FAILED_READ_RECOVERS", "ATTR_NAME_MNP_SCSI_BUS_FAULTS",
    "ATTR_NAME_MNP_DRQ_TIME_OUTS", "ATTR_NAME_MNP_OTHER_TIME_OUTS", "ATTR_NAME_MNP_SPIN_UP_ERRORS",
    "ATTR_NAME_MNP_FORMAT_ERRORS", "ATTR_NAME_MNP_NOT_READY_ERRORS", "ATTR_NAME_MNP_FAILED_WRITE_RECOVERS",
    "ATTR_NAME_MNP_ABORTED_COMMANDS", "ATTR_NAME_MNP_HARDWARE_ERRORS", "ATTR_NAME_MNP_MEDIA_FAILURES",
    "ATTR_NAME_MNP_BAD_TARGET_ERRORS"};

Common::shared_ptr<Core::Device> arrayControllerAtOrBelow(const Common::shared_ptr<Core::Device>& owner) {
  if (!owner) return owner;
  Core::DeviceFinder finder(owner);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive& drive) {
  using namespace drive_read;
  for (const char* name : kRemovedEachRun) drive.Clear(name);
  const Common::shared_ptr<Core::Device> self = drive.getDevicePtr();
  const Common::shared_ptr<Core::Device> parent = self ? self->pParent() : Common::shared_ptr<Core::Device>();
  std::vector<uint8_t> record(DriveStatus::kSize, 0);
  bool identified = false;
  Common::shared_ptr<Core::Device> owner = parent ? storageSystemFinder(parent) : parent;
  Common::shared_ptr<Core::Device> controller = parent ? arrayControllerFinder(parent) : parent;
  // Without an array controller above it the drive cannot be asked.
  if (auto* bmic = dynamic_cast<BMICDevice*>(&drive); bmic != nullptr && controller)
    identified = static_cast<bool>(
        Schema::PhysicalDrive::identifyPhysicalDrive(self, *bmic, drive.physicalDriveNumber(), record));
  record.resize(DriveStatus::kSize, 0);
  const DriveStatus status(record);
  Run run(drive, status);
  run.owner = owner;
  run.controller = controller;
  run.pathController = arrayControllerAtOrBelow(owner);
  run.identified = identified;
  run.over2TiB = isTrue(controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED");

  // A record that did not come back says nothing about the drive: its
  // identity, place and features stay as they were, and only its status
  // says that it failed.
  if (!identified) {
    publishStatus(run);
    publishBootTarget(run);
    return Core::OperationReturn();
  }
  for (const char* name : kRemovedWhenIdentified) drive.Clear(name);
  PublishExtendedDriveData(drive, status, controller);
  publishInterface(run);
  publishAuthentication(run);
  publishWear(run);
  publishEncryption(run);
  publishWriteBufferModes(run);
  PublishDriveExposureToOS(status, controller, drive);
  publishUniqueIds(run);
  publishConnectors(run);
  publishSanitizeSupport(run);
  publishPortBoxBay(run);
  publishPaths(run);

  checkEraseRunning(run);
  publishStatus(run);
  publishQrbDriveType(run);
  publishSizes(run);
  publishIdentity(run);
  publishPathStatus(run);
  publishUnsupportedConfig(run);
  publishTemperatures(run);
  publishRpiCapable(run);
  publishCreatingController(run);
  publishDriveTypeChecks(run);

  publishBootTarget(run);
  publishSelfEncryption(run);
  publishUnsupportedReasons(run);
  return Core::OperationReturn();
}

}  // namespace Operations
