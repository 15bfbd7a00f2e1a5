// The controller's encryption capability, bypass mode, status word and
// enabled features, and the order of every encryption step of the read.
//
// Decisions of this implementation:
// - Each encryption sense has its own return: a controller that rejects one
//   optional sense (the local key cache, say) loses only that sense's
//   attributes, not the whole key and password state after it.
// - The one-button setup error is judged after the boot password status of
//   this same read, and only for a controller the one-button setup set up.
// - The status word and the bypass mode are read only when the identify
//   structure vouches for its late words; otherwise the status reads as 0
//   and no bypass mode is published.
#include "velkor/tavor/storage/operations/read/ControllerEncryptionInfo.h"

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/EncryptionSense.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace Operations::controller_info {

namespace {

struct CapabilityRow {
  const char* name;
  uint8_t pageBit;
  uint8_t identifyBit;  // 0: not published from identify
};

constexpr CapabilityRow kCapabilities[] = {
    {"ATTR_NAME_ENCRYPTION_SUPPORTED", 0x01, 0x01},
    {"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED", 0x02, 0x04},
    {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", 0x04, 0x08},
    {"ATTR_NAME_ENCRYPTION_KELMIR_MIXING_SUPPORTED", 0x08, 0x10},
    {"ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED", 0x10, 0x20},
    {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED", 0x20, 0x40},
    {"ATTR_NAME_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED", 0x40, 0},
};

struct StatusRow {
  uint32_t mask;
  const char* name;
  const char* whenSet;    // null: the name's _TRUE
  const char* whenClear;  // null: the name's _FALSE
};

constexpr StatusRow kStatusWord[] = {
    {0x00000001, "ATTR_NAME_ENCRYPTION_ENABLED", nullptr, nullptr},
    {0x00000004, "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", nullptr, nullptr},
    {0x00000008, "ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED",
     "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED"},
    {0x00000010, "ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED",
     "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED"},
    {0x00000020, "ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED",
     "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED"},
    {0x00000100, "ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS", nullptr, nullptr},
    {0x00000400, "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED", nullptr, nullptr},
    {0x00000800, "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", nullptr, nullptr},
    {0x00001000, "ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", nullptr, nullptr},
    {0x00004000, "ATTR_NAME_ENCRYPTION_FW_LOCKED", nullptr, nullptr},
    {0x00010000, "ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET", nullptr, nullptr},
    {0x00020000, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", nullptr, nullptr},
    {0x00040000, "ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD", nullptr, nullptr},
    {0x00080000, "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", nullptr, nullptr},
    {0x00F00000, "ATTR_NAME_ENCRYPTION_REASON_RTF", nullptr, nullptr},  // a code, see below
    {0x01000000, "ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE",
     "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_TRUE"},
    {0x02000000, "ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED", nullptr, nullptr},
    {0x04000000, "ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH", nullptr, nullptr},
    {0x08000000, "ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", nullptr, nullptr},
    {0x10000000, "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED", nullptr, nullptr},
};

constexpr const char* kReturnToFactoryReasons[] = {
    "ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME",           "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM",
    "ATTR_VALUE_ENCRYPTION_REASON_RTF_SRAM_POWER_LOST",  "ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED",
    "ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE",
};

constexpr const char* kBypassModes[] = {"ATTR_VALUE_ENCRYPTION_MODE_BYPASS",
                                        "ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS",
                                        "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"};

constexpr const char* kFeatureEnabled[] = {
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCRYPTION_DISABLE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ALLOW_PLAINTEXT_VOLUMES",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_QUELLEX",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DESTRUCTIVE_ENCODE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DRIVE_REKEY",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_MASTER_KEY_REKEY",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_VOLATILE_KEYS",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_KEY_CACHE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_TIME_REMOTE_AUTH",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CRYPTO_ERASE",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_IMPORT_FOREIGN_KEYS",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PAUSE_RESUME_BOOT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_KEY_MANAGER_CONVERSION",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY",
    "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT",
};

// The capability bits of page 7/1, or of identify byte 126 mapped onto the
// page's layout; false when the page is looked for and absent.
bool capabilityBits(const Bytes& identify, const Bytes& senseFeature, bool pages, uint8_t& bits) {
  bits = 0;
  if (pages) {
    const FeaturePage page(senseFeature, true, 7, 1);
    if (!page.found()) return false;
    if (page.counts()) bits = page.byte(4);  // bFlags1, after the header
    return true;
  }
  const uint8_t raw = u8At(identify, 126);
  for (const CapabilityRow& row : kCapabilities)
    if (row.identifyBit != 0 && (raw & row.identifyBit) != 0) bits |= row.pageBit;
  return true;
}

void publishStatusWord(Schema::ArrayController& c, uint32_t status) {
  for (const StatusRow& row : kStatusWord) {
    if (row.mask == 0x00F00000) {
      const uint32_t code = (status >> 20) & 0xF;
      set(c, row.name, code < 5 ? kReturnToFactoryReasons[code] : "ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN");
    } else if (row.whenSet != nullptr) {
      set(c, row.name, (status & row.mask) != 0 ? row.whenSet : row.whenClear);
    } else {
      setFlag(c, row.name, (status & row.mask) != 0);
    }
  }
}

}  // namespace

namespace encryption {

void publishEnabledFeatures(Call& call) {
  Schema::ArrayController& c = call.controller;
  for (const char* name : kFeatureEnabled) c.Clear(name);
  if (!call.featureBreakout) {
    for (const char* name : kFeatureEnabled) setFlag(c, name, true);
    return;
  }
  runEncryptionSense<SenseEncryptionFeaturesAttributesTrait, 13>(c, [&](const SenseAnswer& a) {
    const uint32_t features = a.u32(4);
    for (std::size_t bit = 0; bit < std::size(kFeatureEnabled); ++bit)
      setFlag(c, kFeatureEnabled[bit], (features >> bit) & 1u);
  });
}

}  // namespace encryption

void publishEncryptionInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                           bool featurePagesSupported) {
  uint8_t bits = 0;
  if (!capabilityBits(identify, senseFeature, featurePagesSupported, bits)) return;
  setFlag(controller, kCapabilities[0].name, bits & kCapabilities[0].pageBit);
  if ((bits & kCapabilities[0].pageBit) == 0) return;
  for (const CapabilityRow& row : kCapabilities) {
    if (&row == &kCapabilities[0] || (!featurePagesSupported && row.identifyBit == 0)) continue;
    setFlag(controller, row.name, bits & row.pageBit);
  }
  set(controller, "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE");

  const bool lateWords = ReadArrayControllerInfo::isExtraControllerFlagsValid(identify);
  controller.Clear("ATTR_NAME_ENCRYPTION_MODE");
  if (lateWords) {
    const uint32_t mode = u32At(identify, identify::kExtraControllerFlags) & 0x3;
    if (mode < 3) set(controller, "ATTR_NAME_ENCRYPTION_MODE", kBypassModes[mode]);
  }
  const uint32_t status = lateWords ? u32At(identify, 282) : 0;
  publishStatusWord(controller, status);

  encryption::Call call{controller};
  call.standalone = (status & 0x00000004) != 0;
  call.recoveryParamsSet = (status & 0x00010000) != 0;
  call.featureBreakout = featurePagesSupported && (bits & 0x40) != 0;

  encryption::publishOneButtonMode(call);
  encryption::publishLocalKeyCache(call);
  encryption::publishBootPasswordStatus(call);
  encryption::publishOneButtonSetupError(call);
  encryption::publishPasswordStatus(call);
  encryption::publishKeyManagerStatus(call);
  encryption::publishKeyBootStatus(call);
  encryption::publishInitialKeyStatus(call);
  encryption::publishEnabledFeatures(call);
  encryption::publishRecoveryQuestion(call);
}

}  // namespace Operations::controller_info
