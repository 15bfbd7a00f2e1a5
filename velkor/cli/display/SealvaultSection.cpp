#include "velkor/cli/display/SealvaultSection.h"

#include <string>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {

namespace {

void sealvaultLine(const char* label, const std::string& value) {
  char field[64];
  getFormattedString(1, label, 60, field);
  CONFIGOUT->write(std::string(field) + ": " + value + "\n");
}

const char* configured(bool v) { return v ? "Configured" : "Not Configured"; }
const char* yesNo(bool v) { return v ? "Yes" : "No"; }
const char* supported(bool v) { return v ? "Supported" : "Not Supported"; }
const char* enabled(bool v) { return v ? "Enabled" : "Disabled"; }
std::string count(uint64_t v) { return std::to_string(static_cast<uint32_t>(v)); }

}  // namespace

void printEncryptionInformation(const Adapter* a) {
  if (a == nullptr) return;
  bool controllerPassword = a->getFeature(featSealvaultControllerPasswordSupport) == 1;
  bool remote = a->getFeature(featSealvaultRemoteKeyManagamentSupport) == 1;
  bool officer = a->isEncryptionCryptoOfficerPasswordConfigured();
  bool on = a->isEncryptionSettingEnabled();
  printSubSectionHeader("Controller Sealvault Information");
  sealvaultLine("Sealvault Supported", "Yes");
  sealvaultLine("Sealvault Status", enabled(on));
  if (a->getFeature(featSealvaultOnestepModeSupport) == 1) {
    sealvaultLine("Quellex Local Sealvault", configured(a->isQuellexLocalEncryptionEnabled()));
  }
  if (controllerPassword) {
    sealvaultLine("Controller Password", configured(a->isEncryptionControllerPasswordConfigured()));
  }
  sealvaultLine("Crypto Officer Password", configured(officer));
  sealvaultLine("User Password", configured(a->isEncryptionUserPasswordConfigured()));
  sealvaultLine("Allow New Plaintext Logical device(s)",
                officer && on ? yesNo(a->isEncryptionAllowPlainTextVolumes()) : "Not Applicable");
  sealvaultLine("Key Management Mode",
                !officer
                    ? "Not Configured"
                    : (a->isEncryptionLocalKeyManagamentModeConfigured() ? "Local" : "Remote"));
  sealvaultLine("Master Key", configured(a->isEncryptionMasterKeyConfigured()));
  if (remote) {
    sealvaultLine("Remote Mode Master Key Mismatch",
                  yesNo(a->isEncryptionRemoteModeEncryptionKeyMismatch()));
    sealvaultLine("Master Key Reset in Progress", yesNo(a->isEncryptionMasterKeyResetInProgress()));
  }
  sealvaultLine("FW Locked for Update", yesNo(a->isEncryptionFWLockedForUpdate()));
  if (controllerPassword) {
    sealvaultLine("Controller Locked", yesNo(a->isEncryptionControllerLocked()));
    sealvaultLine("Has Suspended Controller Password",
                  yesNo(a->isEncryptionHasSuspendedControllerPassword()));
    sealvaultLine("Logical Drive(s) Locked For Missing Controller Password",
                  yesNo(a->isEncryptionLDLockedMissingControllerPwd()));
  }
  sealvaultLine("Password Recovery Parameters Set",
                yesNo(a->isEncryptionPasswordRecoveryParametersSet()));
  sealvaultLine("SSD I/O Bypass Mixing", supported(a->isEncryptionSSDVantlePathMixingSupported()));
  sealvaultLine("Quickstow Mixing", supported(a->isEncryptionVantleCacheMixingSupported()));
  if (controllerPassword) {
    sealvaultLine("Skip Controller Password", enabled(a->isEncryptionSkipControllerPwdEnabled()));
    sealvaultLine("Controller Password Unlock Attempts Remaining",
                  count(a->getEncryptionControllerPasswordUnlockAttemptsRemaining()));
  }
  sealvaultLine("Crypto Account Password Unlock Attempts Remaining",
                count(a->getEncryptionCryptoPasswordUnlockAttemptsRemaining()));
  sealvaultLine("User Account Password Unlock Attempts Remaining",
                count(a->getEncryptionUserPasswordUnlockAttemptsRemaining()));
  sealvaultLine("Number of Sealvault Physical devices", count(a->getEncryptedPhysicalDriveCount()));
  // Counts the firmware reports inconsistently never wrap round.
  uint64_t encrypted = static_cast<uint32_t>(a->getEncryptedLogicalDriveCount());
  uint64_t withoutKey = static_cast<uint32_t>(a->getNumEncryptedLogicalDrivesWithoutKey());
  sealvaultLine("Number of Sealvault Data Logical devices",
                count(encrypted > withoutKey ? encrypted - withoutKey : 0));
  sealvaultLine("Number of Sealvault Foreign Logical devices without key", count(withoutKey));
  sealvaultLine("Number of Sealvault Logical devices with Sealvault off",
                count(a->getNumEncryptedLogicalDrivesWithOffSealvault()));
}

}  // namespace velkor::cli
