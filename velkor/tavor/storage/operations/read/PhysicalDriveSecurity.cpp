// Authentication, encryption and self-encryption state of a physical drive.
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/schema/StorageNames.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"

namespace Operations::drive_read {

namespace {

const char* driveAuthentication(uint8_t code) {
  switch (code) {
    case 0: return "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0";
    case 1: return "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1";
    case 0x80: return "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK";
    default: return "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL";
  }
}

const char* carrierAuthentication(uint8_t code) {
  switch (code) {
    case 1: return "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK";
    case 2: return "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION";
    default: return "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL";
  }
}

}  // namespace

void publishAuthentication(Run& run) {
  if (!run.controller || !run.controller->hasAttributeAndIs("ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
                                                            "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"))
    return;
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const uint8_t carrier = s.u8(1863);
  if (carrier != 0) {
    publishText(d, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", driveAuthentication(s.u8(1862)));
    publishText(d, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", carrierAuthentication(carrier));
  } else {
    publishText(d, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK");
    publishText(d, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK");
  }
  publishText(d, "ATTR_NAME_CARRIER_APPLICATION_VERSION", decimal(s.u8(1864)));
  publishText(d, "ATTR_NAME_CARRIER_BOOTLOADER_VERSION", decimal(s.u8(1865)));
}

void publishEncryption(Run& run) {
  if (!run.controller ||
      !run.controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
    return;
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  static const struct {
    uint8_t bit;
    const char* name;
    const char* value;
  } kFlags[] = {
      {0x04, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE"},
      {0x10, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING",
       "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING_TRUE"},
      {0x20, "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE"},
      {0x40, "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"},
      {0x80, Interface::StorageMod::PhysicalDrive::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE,
       Interface::StorageMod::PhysicalDrive::ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE_TRUE},
  };
  for (const char* name :
       {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY", "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY",
        "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY",
        "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING", "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK",
        "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE"})
    d.Clear(name);
  const bool encrypted = (s.miscDriveFlags() & 0x02) != 0;
  if (s.encryptionFlags() != 0 && encrypted)
    for (const auto& f : kFlags)
      if ((s.encryptionFlags() & f.bit) != 0) publishText(d, f.name, f.value);
  publishText(d, "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE",
              encrypted ? "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE" : "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_FALSE");
  // A key's name, not key material.
  if (encrypted) publishText(d, "ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME", Common::Trim(s.text(1868, 64)));
  publishText(d, "ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", (s.driveEncryptionFlags() & 0x08) != 0
                                                                ? "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"
                                                                : "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE");
  storeText(d, "ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP", (s.driveEncryptionFlags() & 0x10) != 0
                                                                     ? "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"
                                                                     : "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_FALSE");
}

void publishSelfEncryption(Run& run) {
  if (!isTrue(run.controller, "ATTR_NAME_SED_INFO_SUPPORTED")) return;
  const uint32_t f = run.status.driveFeatureFlags();
  Schema::PhysicalDrive& d = run.drive;
  if ((f & 0x01) == 0) {
    publishText(d, "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_FALSE");
    d.Clear("ATTR_NAME_DRIVE_SED_SECURITY_STATUS");
    return;
  }
  publishText(d, "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
  publishText(d, "ATTR_NAME_DRIVE_SED_SECURITY_STATUS",
              (f & 0x20) != 0   ? "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_OWNED_AND_LOCKED"
              : (f & 0x10) != 0 ? "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_OWNED_AND_UNLOCKED"
                                : "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_SECURITY_NOT_ENABLED");
}

}  // namespace Operations::drive_read
