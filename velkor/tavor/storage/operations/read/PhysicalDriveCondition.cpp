// The status, role and support of a physical drive, and its sanitize state.
#include <cstdint>

#include "velkor/tavor/storage/operations/helpers/Sanitize.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::drive_read {

namespace {

constexpr const char* kUnsupportedForRaid = "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID";

void publishQrb(Run& run) {
  publishText(run.drive, "ATTR_NAME_QRB_SUPPORT", Schema::ArrayController::qrbSupport(run.status.qrbSupport()));
}

void publishNumber16(Core::Device& d, const char* name, uint16_t value) {
  Core::AttributePublisher::Publish(d, Core::Attribute(name, Core::AttributeValue(Common::Any(value))), false);
}

// The erase status the controller keeps for the drive.
void publishEraseStatus(Run& run, const std::string& status, const std::string& erase, const std::string& pattern,
                        uint16_t progress) {
  publishText(run.drive, "ATTR_NAME_STATUS", status);
  publishText(run.drive, "ATTR_NAME_ERASE_STATUS", erase);
  publishText(run.drive, "ATTR_NAME_ERASE_PATTERN", pattern);
  publishNumber16(run.drive, "ATTR_NAME_ERASE_PERCENT_COMPLETE", progress);
}

const char* flag(bool value, const char* yes, const char* no) { return value ? yes : no; }

}  // namespace

void publishStatus(Run& run) {
  const DriveStatus& s = run.status;
  const bool usable = (s.deviceFlags() & 0x03) != 0 || (s.extraDeviceFlags() & 0x10) != 0;
  if (!run.identified || !usable) {
    publishText(run.drive, "ATTR_NAME_STATUS",
                s.lastFailureReason() == 55 ? "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA" : "ATTR_VALUE_STATUS_FAILED");
    return;
  }
  const uint16_t extra = s.extraDeviceFlags();
  const uint8_t qrb = s.qrbSupport();
  if ((extra & 0x600) == 0x600) {
    publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
  } else if (qrb != 0 && qrb != 1 && qrb != 6 && qrb != 7) {
    publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED");
    publishQrb(run);
  } else if (run.drive.hasAttributeAndIs("ATTR_NAME_TRANSIENT_DATA_DRIVE", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE")) {
    publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE");
  } else if ((extra & 0x10) != 0) {
    if (!run.eraseRunning) publishControllerEraseStatus(run);
  } else if (!run.eraseRunning) {
    const uint8_t m = s.moreDeviceFlags();
    if ((m & 0x05) == 0x05 && (m & 0x0A) != 0) {
      publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    } else if (run.totalBlocks() != 0) {
      ReadPhysicalDriveInfo::ReadMNPInfo(run.owner, run.drive, s);
      publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    } else {
      publishText(run.drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SIZE_NOT_VALID");
    }
  }
}

void publishQrbDriveType(Run& run) {
  const uint8_t qrb = run.status.qrbSupport();
  if (qrb != 6 && qrb != 7) return;
  publishText(run.drive, "ATTR_NAME_DRIVE_TYPE", kUnsupportedForRaid);
  publishQrb(run);
}

void publishDriveTypeChecks(Run& run) {
  const DriveStatus& s = run.status;
  if ((s.deviceFlags() & 0x01) == 0) return;
  if (s.qrbSupport() == 0 && run.smr != "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE")
    storeText(run.drive, "ATTR_NAME_DRIVE_TYPE", kUnsupportedForRaid);
  if (s.qrbSupport() == 0 && !isTrue(run.controller, "ATTR_NAME_4K_RAID_SUPPORTED") && s.blockSize() == 4096)
    storeText(run.drive, "ATTR_NAME_DRIVE_TYPE", kUnsupportedForRaid);
  const bool nvme = run.interface == "ATTR_VALUE_INTERFACE_NVME_HDD" ||
                    run.interface == "ATTR_VALUE_INTERFACE_NVME_HDD_4K" ||
                    run.interface == "ATTR_VALUE_INTERFACE_NVME_SSD" || run.interface == "ATTR_VALUE_INTERFACE_NVME_SSD_4K";
  if (nvme && !isTrue(run.controller, "ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION"))
    storeText(run.drive, "ATTR_NAME_DRIVE_TYPE", kUnsupportedForRaid);
}

void publishUnsupportedReasons(Run& run) {
  const uint16_t reason = run.status.unsupportedReason();
  if (run.status.qrbSupport() == 0 || reason == 0) return;
  static const char* const kReasons[] = {
      "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_FORMAT", "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SECURITY",
      "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_BACKPLANE", "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_CONTROLLER",
      "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SWRAID_NVME"};
  Common::list<Core::AttributeValue> list;
  for (unsigned bit = 0; bit < 5; ++bit)
    if ((reason >> bit & 1) != 0) list.push_back(Core::AttributeValue(kReasons[bit]));
  if ((reason & 0xFFE0) != 0) list.push_back(Core::AttributeValue("ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNKNOWN"));
  Core::AttributePublisher::Publish(
      run.drive, Core::Attribute("ATTR_NAME_DRIVE_UNSUPPORTED_REASON", Core::AttributeValue(Common::Any(list))), true);
}

void publishSanitizeSupport(Run& run) {
  run.sanitize = std::make_unique<Sanitize>(run.drive);
  const Sanitize& sanitize = *run.sanitize;
  const std::string driver = run.controller ? run.controller->getValueFor("ATTR_NAME_DRIVER_NAME") : std::string();
  if (driver == "velkhba.sys" || driver == "kelraid") return;
  Schema::PhysicalDrive& d = run.drive;
  if (!sanitize.mSanitizeSupported) {
    publishText(d, "ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE");
    return;
  }
  publishText(d, "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE",
              flag(sanitize.DriveIsInWhitelist(run.status.text(12, 40)), "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE",
                   "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_FALSE"));
  publishText(d, "ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE");
  publishText(d, "ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED",
              flag(sanitize.mCryptoScrambleSupported, "ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_TRUE",
                   "ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_FALSE"));
  publishText(d, "ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED",
              flag(sanitize.mBlockEraseSupported, "ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_TRUE",
                   "ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_FALSE"));
  publishText(d, "ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED",
              flag(sanitize.mOverwriteSupported, "ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_TRUE",
                   "ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_FALSE"));
  publishText(d, "ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED",
              flag(sanitize.mUnrestrictedSupported, "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE",
                   "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_FALSE"));
  if (run.protocol == "ATTR_VALUE_PROTOCOL_SATA" && (isTrue(run.controller, "ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED") ||
                                                     isTrue(run.controller, "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED"))) {
    publishText(d, "ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED",
                flag(sanitize.mLockFreezeSupported, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE",
                     "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_FALSE"));
    publishText(d, "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED",
                flag(sanitize.mLockAntiFreezeSupported, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_TRUE",
                     "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE"));
    publishText(d, "ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR",
                flag(sanitize.mLockFreezeError, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_TRUE",
                     "ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_FALSE"));
    publishText(d, "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR",
                flag(sanitize.mLockAntiFreezeError, "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_ERROR_TRUE",
                     "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_ERROR_FALSE"));
    static const char* const kLocks[] = {"ATTR_VALUE_SANITIZE_LOCK_NONE", "ATTR_VALUE_SANITIZE_LOCK_FREEZE",
                                         "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE"};
    const int32_t lock = sanitize.mSanitizeLock;
    publishText(d, "ATTR_NAME_SANITIZE_LOCK", lock >= 0 && lock < 3 ? kLocks[lock] : "ATTR_VALUE_SANITIZE_LOCK_UNKNOWN");
  }
  if (sanitize.mEstimatedTime != 0) publishNumber16(d, "ATTR_NAME_SANITIZE_ESTIMATED_TIME", sanitize.mEstimatedTime);
  if (sanitize.mCryptoScrambleEstimatedTime != 0 && sanitize.mCryptoScrambleEstimatedTime != 0xFFFF)
    publishNumber16(d, "ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", sanitize.mCryptoScrambleEstimatedTime);
}

void checkEraseRunning(Run& run) {
  run.drive.Clear("ATTR_NAME_SANITIZE_ERASE_RUNNING");
  run.eraseRunning = false;
  if (run.controller && run.controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED",
                                                          "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE"))
    return;
  const std::string& i = run.interface;
  const bool direct = i == "ATTR_VALUE_INTERFACE_SAS_SSD" || i == "ATTR_VALUE_INTERFACE_SATA_SSD" ||
                      i == "ATTR_VALUE_INTERFACE_SAS" || i == "ATTR_VALUE_INTERFACE_SATA";
  if (!direct || !run.sanitize || !run.sanitize->mDirectAccess) return;
  std::string status, erase, pattern;
  uint16_t progress = 0;
  run.sanitize->ReadEraseStatus(status, erase, pattern, progress);
  if (status != "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS") return;
  publishText(run.drive, "ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE");
  publishEraseStatus(run, status, erase, pattern, progress);
  run.eraseRunning = true;
}

void publishControllerEraseStatus(Run& run) {
  Sanitize sanitize(run.drive);
  std::string status, erase, pattern;
  uint16_t progress = 0;
  sanitize.ReadEraseStatusSupportedController(status, erase, pattern, progress);
  publishEraseStatus(run, status, erase, pattern, progress);
}

}  // namespace Operations::drive_read
