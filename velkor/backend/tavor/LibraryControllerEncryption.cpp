// The encryption status of a library controller: flags, login status,
// counters and the recovery question (the question only; no password, key
// or answer is read). The flag and number rows are tables with the way a
// refresh reads them.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"

namespace {

enum class Again : uint8_t {
  No,            // the refresh leaves the construction's value
  Same,          // the refresh applies the construction's rule
  ExactlyTrue,   // the refresh, when the attribute is present: true exactly when it is true
};

struct FlagRow {
  const char* attribute;
  bool VelkAdapter::*property;
  Again again;
};

struct NumberRow {
  const char* attribute;
  int32_t VelkAdapter::*property;
  Again again;
};

std::string trueText(const char* name) { return "ATTR_VALUE_" + std::string(name).substr(10) + "_TRUE"; }
std::string falseText(const char* name) { return "ATTR_VALUE_" + std::string(name).substr(10) + "_FALSE"; }

int32_t floatTruncatedNumber(const std::string& text) {
  const float f = static_cast<float>(std::strtod(text.c_str(), nullptr));
  return f >= -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f) : std::numeric_limits<int32_t>::min();
}

}  // namespace

void TavorAdapterLine::readEncryption(VelkAdapter& a, bool refresh) {
  const Common::shared_ptr<Core::Device> d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;
  auto read = [&](const char* name) { return GetValueForAttribute(d, name, text); };
  auto isTrue = [&](const char* name) { return d->hasAttributeAndIs(name, trueText(name)); };
  auto isFalse = [&](const char* name) { return d->hasAttributeAndIs(name, falseText(name)); };

  // 1: the setting, with its code at construction.
  if (refresh) {
    a.encryptionSettingEnabled_ = isTrue("ATTR_NAME_ENCRYPTION_ENABLED");
  } else if (isTrue("ATTR_NAME_ENCRYPTION_ENABLED")) {
    a.encryptionSettingEnabled_ = true;
    a.encryptionToggleSettingValue_ = 1;
  } else if (isFalse("ATTR_NAME_ENCRYPTION_ENABLED")) {
    a.encryptionSettingEnabled_ = false;
    a.encryptionToggleSettingValue_ = 0;
  }

  // 3: the login status.
  struct Login {
    const char* value;
    const char* words;
  };
  static const Login kLogins[] = {{"ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", "Crypto"},
                                  {"ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER", "User"},
                                  {"ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT", "Timeout"}};
  a.encryptionLoginStatus_ = "Not Logged In";
  a.encryptionLoginStatusEnumValue_ = 3;
  for (int32_t i = 0; i < 3; ++i)
    if (d->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_LOGIN_STATUS", kLogins[i].value)) {
      a.encryptionLoginStatus_ = kLogins[i].words;
      a.encryptionLoginStatusEnumValue_ = i;
    }

  // 7 and 8: flags with a code.
  if (isTrue("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED")) {
    a.encryptionAllowPlainTextVolumes_ = true;
    a.encryptionMixedVolumesSettingValue_ = static_cast<decltype(a.encryptionMixedVolumesSettingValue_)>(1);
  } else if (isFalse("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED")) {
    a.encryptionAllowPlainTextVolumes_ = false;
    a.encryptionMixedVolumesSettingValue_ = static_cast<decltype(a.encryptionMixedVolumesSettingValue_)>(0);
  }
  if (!refresh) {
    if (isTrue("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED")) {
      a.encryptionLocalKeyManagamentModeConfigured_ = true;
      a.encryptionKeyManagamentModeValue_ = static_cast<decltype(a.encryptionKeyManagamentModeValue_)>(0);
    } else if (isFalse("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED")) {
      a.encryptionLocalKeyManagamentModeConfigured_ = false;
      a.encryptionKeyManagamentModeValue_ = static_cast<decltype(a.encryptionKeyManagamentModeValue_)>(1);
    }
    if (d->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED"))
      a.encryptionRtcSramStatus_ = "Passed";
    else if (d->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"))
      a.encryptionRtcSramStatus_ = "Failed";
  }

  static const FlagRow kFlags[] = {
      {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", &VelkAdapter::quellexLocalEncryptionEnabled_, Again::No},
      {"ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED", &VelkAdapter::encryptionControllerPasswordConfigured_,
       Again::ExactlyTrue},
      {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", &VelkAdapter::encryptionCryptoOfficerPasswordConfigured_,
       Again::ExactlyTrue},
      {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", &VelkAdapter::encryptionUserPasswordConfigured_, Again::ExactlyTrue},
      {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", &VelkAdapter::encryptionMasterKeyConfigured_, Again::No},
      {"ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH", &VelkAdapter::encryptionRemoteModeEncryptionKeyMismatch_,
       Again::No},
      {"ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS", &VelkAdapter::encryptionMasterKeyResetInProgress_, Again::No},
      {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED", &VelkAdapter::encryptionLocalKeyCacheEnabled_, Again::No},
      {"ATTR_NAME_ENCRYPTION_FW_LOCKED", &VelkAdapter::encryptionFWLockedForUpdate_, Again::Same},
      {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", &VelkAdapter::encryptionLocalKeyCacheSupported_, Again::No},
      {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", &VelkAdapter::encryptionControllerLocked_, Again::No},
      {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", &VelkAdapter::encryptionHasSuspendedControllerPassword_,
       Again::No},
      {"ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD",
       &VelkAdapter::encryptionLDLockedMissingControllerPwd_, Again::No},
      {"ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET", &VelkAdapter::encryptionPasswordRecoveryParametersSet_, Again::Same},
      {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", &VelkAdapter::encryptionSSDVantlePathMixingSupported_, Again::No},
      {"ATTR_NAME_ENCRYPTION_KELMIR_MIXING_SUPPORTED", &VelkAdapter::encryptionVantleCacheMixingSupported_, Again::No},
      {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED", &VelkAdapter::encryptionSkipControllerPwdEnabled_,
       Again::No},
  };
  for (const FlagRow& row : kFlags) {
    if (refresh && row.again == Again::No) continue;
    if (refresh && row.again == Again::ExactlyTrue) {
      if (d->hasAttribute(row.attribute)) a.*row.property = isTrue(row.attribute);
    } else if (isTrue(row.attribute)) {
      a.*row.property = true;
    } else if (isFalse(row.attribute)) {
      a.*row.property = false;
    }
  }

  static const NumberRow kNumbers[] = {
      {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS",
       &VelkAdapter::encryptionControllerPasswordUnlockAttemptsRemaining_, Again::No},
      {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO",
       &VelkAdapter::encryptionCryptoPasswordUnlockAttemptsRemaining_, Again::Same},
      {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER",
       &VelkAdapter::encryptionUserPasswordUnlockAttemptsRemaining_, Again::Same},
      {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", &VelkAdapter::encryptionCryptoLockoutSecondsRemaining_,
       Again::Same},
      {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER", &VelkAdapter::encryptionUserLockoutSecondsRemaining_,
       Again::Same},
      {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", &VelkAdapter::encryptedPhysicalDriveCount_, Again::Same},
      {"ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", &VelkAdapter::encryptedLogicalDriveCount_, Again::Same},
  };
  for (const NumberRow& row : kNumbers)
    if ((!refresh || row.again != Again::No) && read(row.attribute)) a.*row.property = floatTruncatedNumber(text);

  a.encryptionPasswordRecoveryQuestion_ =
      read("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION") && !text.empty() ? text : std::string("Not Applicable");

  if (read("ATTR_NAME_ENCRYPTION_ENABLED")) {
    std::string readableName, readable;
    TranslateAttributesPair("ATTR_NAME_ENCRYPTION_ENABLED", text, readableName, readable);
    a.encryption_ = readable;
  }
}
