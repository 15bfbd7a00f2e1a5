#include "velkor/cli/display/RaidPropertiesSection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/TemperatureSensor.h"

namespace velkor::cli {

namespace {

constexpr long kUnset = 0x7FFFFFFF;

const char* supportedText(bool set) { return set ? "Supported" : "Not Supported"; }
const char* enabledText(bool on) { return on ? "Enabled" : "Disabled"; }

void wideLine(const char* label, const std::string& value) {
  char field[80];
  getFormattedString(1, label, 65, field);
  CONFIGOUT->write(std::string(field) + ": " + value + "\n");
}

struct LevelFlag {
  int code;
  FeatureEnum flag;
};

const LevelFlag kLevels[] = {
    {0, featRaid0},         {1, featRaid1},  {2, featRaid1E},  {5, featRaid5},
    {7, featRaid5EE},       {9, featRaid10}, {11, featRaid50}, {13, featSpannedVolume},
    {15, featSimpleVolume}, {16, featRaid6}, {17, featRaid60}, {20, featRaid1ZAD},
    {21, featRaid10ZAD},
};

long topLevelLimit(const Adapter* a) {
  if (a->isInstanceOf("VelkAdapter")) {
    int mode = static_cast<int>(a->getFunctionalMode());
    if (a->getFeature(featSimpleVolumeMode) != 0 && (mode == 1 || mode == 4)) {
      return static_cast<long>(a->getMaxSimpleVolumes());
    }
    return static_cast<long>(a->getMaxTopLevelLogicalDrives());
  }
  return static_cast<long>(a->getLimit(kLimitMaxLogicalDrives)) +
         static_cast<long>(a->getLimit(kLimitMaxSimpleVolumes));
}

}  // namespace

std::string getSupportedRAIDLevelString(const Adapter* a) {
  std::string out;
  if (a == nullptr) return out;
  for (const LevelFlag& l : kLevels) {
    if (a->getFeature(l.flag) != 1) continue;
    if (!out.empty()) out += ", ";
    out += getRAIDLevelString(l.code);
  }
  return out;
}

std::string getSupportedStripeSizeString(const Adapter* a) {
  std::string out;
  if (a == nullptr) return out;
  long long s = a->getMinimumRaid01StripeSize();
  long long max = a->getMaxRaid01StripeSize();
  while (s > 0 && s < max && s <= 4098) {
    if (!out.empty()) out += ", ";
    out += getStripeSize(static_cast<long>(s));
    s *= 2;
  }
  return out;
}

void printAdapterFeaturesInfo(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Controller Features");
  printProperty("Supported RAID levels", getSupportedRAIDLevelString(a));
  printProperty("Supported StripeSizes", getSupportedStripeSizeString(a));
  struct Capability {
    const char* label;
    FeatureEnum flag;
  };
  static const Capability kCapabilities[] = {
      {"Quickstow", featVantleCacheSupport},
      {"Sealvault Support", featEncryptionSupport},
      {"Fenlow Backup Support", featFenlowBackupSupport},
      {"Online Firmware Activation Support", featOFASupport},
      {"Cache Support", featCacheSupport},
      {"Physical Drive Write Cache Policy", featDriveWCPolicySupport},
      {"SSD I/O Bypass", featSSDIOBypassDriverSupport},
      {"I2C Support", featI2CGetSupport},
      {"Power Mode Support", featPowerModeSupport},
      {"Survival Mode Support", featSurvivalModeSupport},
      {"Senitize Settings", featControllerSanitizeSupport},
      {"Expander Minimum Scan Duration", featExpanderMinimumScanDurationSupport},
      {"Out Of Band Interface Support", featOOBInterfaceSettingSupport},
      {"Boot Connector Support", featBootConnectorSupport},
      {"PCIe Relaxed Ordering Support", featPCIeRelaxedOrderingSupport},
  };
  for (const Capability& c : kCapabilities) {
    printProperty(c.label, supportedText(a->getFeature(c.flag) != 0));
  }
}

void printAdapterRaidProperties(const Adapter* a) {
  if (a == nullptr || controllerMode == 3) return;
  bool v = a->getFeature(featVantleArrayController) == 1;
  bool hm = a->getFeature(featHBAMode) == 1 && static_cast<int>(a->getFunctionalMode()) == 2;
  printSubSectionHeader("RAID Properties");
  long limit = topLevelLimit(a);
  int count = 0, failed = 0, degraded = 0;
  std::vector<RaidObject*> drives;
  a->getChildren(drives, "LogicalDrive", true, true);
  for (RaidObject* o : drives) {
    if (o == nullptr || !o->isInstanceOf("LogicalDrive")) continue;
    if (static_cast<long>(o->getAddr().getLogicalDriveID()) >= limit) continue;
    int state = static_cast<int>(static_cast<LogicalDrive*>(o)->getState());
    ++count;
    if (state == 1) ++failed;
    if (state == 3 || (state >= 6 && state <= 10)) ++degraded;
  }
  if (hm) {
    printProperty("Copyback", "Not Applicable");
    printProperty("Background consistency check", "Not Applicable");
    printProperty("Background consistency check period", "Not Applicable");
    printProperty(v ? "Spare Activation Mode" : "Automatic Failover", "Not Applicable");
    return;
  }
  char counts[48];
  std::snprintf(counts, sizeof counts, "%d/%d/%d", count, failed, degraded);
  printProperty("Logical devices/Failed/Degraded", counts);
  if (a->getFeature(featCopyBack) == 1 && !v) {
    printProperty("Copyback", enabledText(a->IsCopyBackEnabled()));
  }
  if (v) {
    printProperty("Spare Activation Mode", a->IsAutoFailoverEnabled() ? "Predictive" : "Failure");
    printProperty("Background consistency check",
                  getConsistencyCheckModeString(static_cast<long>(a->getConsistencyCheckMode())));
  } else {
    printProperty("Automatic Failover", enabledText(a->IsAutoFailoverEnabled()));
    printProperty("Background consistency check", enabledText(a->IsDataScrubbingActive()));
    printProperty("Background consistency check period",
                  std::to_string(static_cast<uint32_t>(a->getDataScrubRate())));
    return;
  }
  printProperty("Consistency Check Delay",
                std::to_string(static_cast<int>(a->getConsistencyCheckDelay())) + " seconds");
  printProperty("Parallel Consistency Check Supported", enabledText(a->getParallelConsistency()));
  printProperty("Parallel Consistency Check Count",
                std::to_string(static_cast<int>(a->getParallelConsistencyCheckCount())));
  printProperty("Inconsistency Repair Policy", enabledText(a->getInconsistencyRepairPolicy()));
  printProperty("Consistency Check Inconsistency Notify",
                enabledText(a->getConsistencyCheckInconsistencyNotification()));
  printProperty("Rebuild Priority",
                getTaskPriorityString(static_cast<long>(a->getRebuildPriority())));
  if (a->getFeature(featSoftwareRAIDSupport) != 1) {
    printProperty("Expand Priority",
                  getTaskPriorityString(static_cast<long>(a->getExpandPriority())));
  }
  if (a->getFeature(featRaid1WriteBufferingSupport) != 0) {
    printProperty("Raid1 Write buffering", a->getRaid1WriteBuffering() ? "True" : "False");
  }
}

void printAdapterCtrlAProperties(const Adapter* a) {
  if (a == nullptr || a->getFeature(featCtrlASettings) == 0 ||
      a->getFeature(featVantleArrayController) == 1) {
    return;
  }
  printSubSectionHeader("Controller BIOS Setting Information");
  printProperty("Runtime BIOS", getNCQSettingString(a->IsRuntimeBIOSEnabled()));
  printProperty("Array BBS Support", getNCQSettingString(a->IsArrayBBSSupportEnabled()));
  printProperty("Physical Drives Displayed during POST",
                getNCQSettingString(a->IsPhysicalDrivesDisplayedDuringPOSTEnabled()));
  printProperty("Backplane Mode", getBackplaneModeString(static_cast<long>(a->getBackPlaneMode())));
  printProperty("BIOS Halt on Missing Drive Count",
                std::to_string(static_cast<int>(a->getBiosHaltMissingDriveCount())));
}

void printOFAInformation(const Adapter* a) {
  if (a == nullptr || a->getFeature(featOFASupport) != 1) return;
  printSubSectionHeader("Online Firmware Activation Information");
  wideLine("Firmware Supports Online Firmware Activation", "Supported");
  wideLine("Driver Supports Online Firmware Activation", supportedText(a->getOFAEnabled()));
  wideLine("Status", getOFAStatusString(static_cast<long>(a->getOFAStatus())));
  long delay = static_cast<long>(a->getOFADelayTimeRemaining());
  if (delay != 0 && delay != kUnset) wideLine("Delay Time Remaining", std::to_string(delay));
  long percent = static_cast<long>(a->getOFAPercentage());
  if (percent != 0 && percent != kUnset) wideLine("Percentage Complete", std::to_string(percent));
}

void printTemperatureSensorInformation(const Adapter* a) {
  if (a == nullptr || a->getNumberOfTemperatureSensors() == 0) return;
  printSubSectionHeader("Temperature Sensors Information");
  for (size_t i = 0; RaidObject* o = a->getTemperatureSensor(i); ++i) {
    if (!o->isInstanceOf("TemperatureSensor")) continue;
    auto* sensor = static_cast<const TemperatureSensor*>(o);
    printProperty("Sensor ID", std::to_string(sensor->getSensorID()));
    printProperty("Current Value", std::to_string(sensor->getCurrentValue()) + " deg C");
    printProperty("Max Value Since Powered On",
                  std::to_string(sensor->getMaxValueSincePowerOn()) + " deg C");
    printProperty("Location", getSensorLocationString(sensor->getTemperatureSensorLocation()));
    CONFIGOUT->write("\n");
  }
}

void printPCIeRelaxedOrderingSettingsInfo(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("PCIe Relaxed Ordering Settings");
  bool active = a->getActivePCIeRelaxedOrdering();
  bool pending = a->getPendingPCIeRelaxedOrdering();
  printProperty("Active PCIe Relaxed Ordering", enabledText(active));
  printProperty("Pending PCIe Relaxed Ordering",
                pending == active ? "Not Applicable" : enabledText(pending));
}

}  // namespace velkor::cli
