#include "velkor/cli/display/ControllerSection.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "velkor/cli/display/CacheSection.h"
#include "velkor/cli/display/ConnectorSection.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/PowerSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/cli/display/RaidPropertiesSection.h"
#include "velkor/cli/display/SealvaultSection.h"
#include "velkor/cli/display/VersionsSection.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/PhysicalDevice.h"

namespace velkor::cli {

namespace {

constexpr long kNone = 0x7FFFFFFF;

void prop(const char* label, const std::string& value) { printProperty(label, value); }
std::string num(long long v) { return std::to_string(v); }
bool sameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

std::vector<RaidObject*> objectsOf(const RaidObject* root, const char* className) {
  std::vector<RaidObject*> found;
  root->getChildren(found, className, true, true);
  std::vector<RaidObject*> out;
  for (RaidObject* o : found) {
    if (o != nullptr && o->isInstanceOf(className)) out.push_back(o);
  }
  return out;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  });
  return s;
}

std::string temperature(const Adapter* a, bool v) {
  long long t = a->getHSTemperature();
  long long f = t * 9 / 5 + 32;
  const char* status = "Normal";
  if (v) {
    if (t >= a->getHSThresholdDead()) {
      status = "Dead";
    } else if (t >= a->getHSThresholdHi()) {
      status = "Caution";
    } else if (t >= a->getHSThresholdWarning()) {
      status = "Warning";
    } else if (t > a->getHSThresholdMaxContinous()) {
      status = "Abnormal";
    } else if (t == a->getHSThresholdMaxContinous()) {
      status = "Maximum Continuous Temperature";
    }
  } else if (t >= a->getHSThresholdHi()) {
    status = "Abnormal";
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%lld C/ %lld F (%s)", t, f, status);
  return buf;
}

std::string hostBus(const Adapter* a) {
  switch (a->getHostBusType()) {
    case 0:
      return "unknown";
    case 1:
      return "PCI";
    case 2:
      return "PCI-X";
    case 3: {
      if (a->getHostBusTypeVersion() == 0.0f) return "PCIe";
      char buf[32];
      std::snprintf(buf, sizeof buf, "PCIe %.1f", static_cast<double>(a->getHostBusTypeVersion()));
      return buf;
    }
    default:
      return "Not Applicable";
  }
}

int failedDrives(const Adapter* a) {
  int count = 0;
  for (RaidObject* o : objectsOf(a, "PhysicalDevice")) {
    if (!o->isInstanceOf("HardDrive")) continue;
    auto* d = static_cast<PhysicalDevice*>(o);
    if (static_cast<int>(d->getState()) == 2 &&
        static_cast<uint16_t>(d->getAddr().getDeviceID()) != 255) {
      ++count;
    }
  }
  return count;
}

// The boot-volume value: the controller's text, or "None" when it names
// neither a physical nor a logical device.
std::string bootVolume(const std::string& text) {
  if (text.find("Physical") == std::string::npos && text.find("Logical") == std::string::npos) {
    return "None";
  }
  return text;
}

void healthAndGate(const Adapter* a, bool v, bool& goOn) {
  int status = static_cast<int>(a->getAdapterStatus());
  if (a->getFeature(featDDRCachePreservation) != 0 && status == 0 && a->getDDRCacheState() == 1 &&
      !v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s (%d percent)", "Cache Preserved",
                  static_cast<int>(a->getTotalDDRCachePreservedPercentage()));
    prop("Controller Status", buf);
    goOn = true;
    return;
  }
  prop("Controller Status", getAdapterStatus(status));
  switch (status) {
    case 9: {
      std::string code = a->getFailedControllerLockupCode();
      if (!code.empty() && !sameText(code, "Not Applicable")) prop("Lockup Code", code);
      prop("Recommended Action",
           "Run savesupportarchive. Please restart the server. Install the latest version of "
           "controller firmware. If the condition persists, please contact Tolvex support.");
      break;
    }
    case 11:
      prop("Recommended Action",
           "This controller requires the scsi_generic (sg) module for configuration. Please load "
           "the sg module.");
      break;
    case 10:
      prop(
          "Recommended Action",
          "This controller has an incompatible driver. Please resolve the conflict between the "
          "kelraid and vantlepqi drivers. Refer to controller documentation for more information.");
      break;
    case 13:
      if (v) {
        prop("Recommended Action",
             "The controller is not responding to configuration commands. Please restart the "
             "system.");
      }
      break;
    default:
      break;
  }
  goOn = true;
  if (status != 0) {
    int state = static_cast<int>(a->getAdapterState());
    if (state != 0 && state != 255) prop("Controller State", getStringForAdapterState(state));
    if (state != 1 && state != 2) goOn = false;
  }
}

}  // namespace

int stayawakeTimeString(unsigned long minutes, char* buffer) {
  unsigned long hhmm = (minutes / 60) * 100 + minutes % 60;
  return std::snprintf(buffer, 12, "%04lu", hhmm);
}

void stayawakeDayString(unsigned char mask, char* buffer) {
  static const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  std::string days;
  for (int bit = 0; bit < 7; ++bit) {
    if (mask & (1u << bit)) days += std::string(kDays[bit]) + ", ";
  }
  if (!days.empty()) days.resize(days.size() - 2);
  std::snprintf(buffer, 36, "%s", days.c_str());
}

bool isSASAdapter(const Adapter* adapter) {
  return adapter != nullptr && !objectsOf(adapter, "SASChannel").empty();
}

const char* getAdapterChannelType(const Adapter* adapter) {
  if (adapter == nullptr) return "Unknown";
  for (RaidObject* o : objectsOf(adapter, "Channel")) {
    auto* c = static_cast<Channel*>(o);
    int type = static_cast<int>(c->getChannelType());
    if (type == 0) return "SCSI";
    if (type == 1) return "SATA";
    if (type == 4) {
      int speed = static_cast<int>(c->getTransferSpeed());
      return speed >= 500 && speed <= 502 ? "SATA" : "SAS/SATA";
    }
  }
  return "Unknown";
}

void printAdapter(const Adapter* a) {
  if (a == nullptr) return;
  auto set = [a](FeatureEnum f) { return a->getFeature(f) != 0; };
  auto reads1 = [a](FeatureEnum f) { return a->getFeature(f) == 1; };
  bool v = reads1(featVantleArrayController);
  bool sr = reads1(featSoftwareRAIDSupport);
  bool hm = reads1(featHBAMode) && static_cast<int>(a->getFunctionalMode()) == 2;
  bool goOn = false;
  healthAndGate(a, v, goOn);
  if (!goOn) return;

  if (sr || set(featHBAMode)) {
    prop("Controller Mode", getStringForAdapterMode(static_cast<long>(a->getFunctionalMode())));
  }
  prop("Channel description", getAdapterChannelType(a));
  prop("Controller Model", std::string(a->getDeviceVendor()) + " " + a->getDeviceName());
  if (!sr) {
    std::string serial(a->getSerialNumString());
    if (serial.size() > 32) serial.resize(32);
    prop("Controller Serial Number", sameText(serial, "Unknown") ? serial : upper(serial));
  }
  std::string wwn(a->getControllerWWN());
  if (!wwn.empty() && wwn[0] == '5') prop("Controller World Wide Name", upper(wwn));
  if (!v)
    prop("Controller Alarm", getAdapterAlarmStateString(static_cast<long>(a->getAlarmState())));
  if (a->getPhysicalSlot() != kNone) {
    prop("Physical Slot",
         sr ? std::string(a->getPhysicalSlotForSmart()) : num(a->getPhysicalSlot()));
  }
  if (set(featHeatSensor)) prop("Temperature", temperature(a, v));
  if (!v) {
    uint32_t memory = static_cast<uint32_t>(a->getInstalledMemory());
    prop("Installed memory",
         memory >> 20 == 0 ? std::string("Not Applicable") : num(memory >> 20) + " MB");
  }
  std::string bus = hostBus(a);
  if (bus != "Not Applicable") prop("Host bus type", bus);
  if (!sr && a->getHostBusSpeed() != kNone) {
    prop("Host bus speed", num(a->getHostBusSpeed()) + " " + (v ? "MBps" : "MHz"));
  }
  if (!sr && a->getHostBusLinkWidth() != kNone) {
    prop("Host bus link width", num(a->getHostBusLinkWidth()) + " bit(s)/link(s)");
  }
  if (reads1(featDefaultLDTaskPriority) && !v) {
    prop("Global task priority",
         hm ? "Not Applicable"
            : getTaskPriorityString(static_cast<long>(a->getDefaultLDTaskPriority())));
  }
  if (reads1(featPerformanceMode)) {
    prop("Performance Mode",
         hm ? "Not Applicable" : getPerfModeString(static_cast<long>(a->getPerformanceMode())));
  }
  if (v) {
    std::string pci = a->getPciAddress();
    bool domain = std::count(pci.begin(), pci.end(), ':') == 3;
    prop(domain ? "PCI Address (Domain:Bus:Device:Function)" : "PCI Address (Bus:Device:Function)",
         pci);
    prop("Number of Ports", a->getNumberOfPorts());
    prop("Internal Port Count", a->getInternalPortCount());
    prop("External Port Count", a->getExternalPortCount());
  }
  if (!v && a->getPciDeviceID() != 65535) prop("PCI Device ID", num(a->getPciDeviceID()));
  if (!v) {
    bool awake = a->isPMStayAwakeMainEnabled();
    prop("Stayawake period", hm ? "Not Applicable" : (awake ? "Enabled" : "Disabled"));
    if (!hm && awake) {
      char buf[40];
      stayawakeTimeString(static_cast<unsigned long>(a->getPMStayAwakeStart()), buf);
      prop("Stayawake period start(HHMM)", buf);
      stayawakeTimeString(static_cast<unsigned long>(a->getPMStayAwakeEnd()), buf);
      prop("Stayawake period end(HHMM)", buf);
      stayawakeDayString(static_cast<unsigned char>(a->getPMStayAwakeDays()), buf);
      prop("Stayawake is enabled on following days", buf);
    }
    prop("Spinup limit internal drives", num(a->getPMSpinupInternalLimit()));
    prop("Spinup limit external drives", num(a->getPMSpinupExternalLimit()));
  }
  if (!hm) prop("Defunct disk drive count", num(failedDrives(a)));
  if (a->isSataNCQSupported()) {
    if (v) {
      prop("NCQ status", getNCQSettingString(a->isSataNCQSupported()));
    } else {
      prop("NCQ status", hm ? "Not Applicable" : getNCQSettingString(a->isSataNCQEnabled()));
    }
  }
  if (v && !sr) {
    long depth = static_cast<long>(a->getQueueDepth());
    if (depth == 0) {
      prop("Queue Depth", "Automatic");
    } else if (depth == -1) {
      prop("Queue Depth", "Not Available");
    } else if (!hm) {
      prop("Queue Depth", num(depth));
    }
  }
  if (v && !hm) {
    prop("Monitor and Performance Delay", num(a->getMonitorAndPerformanceDelay()) + " minutes");
    prop("Elevator Sort", a->getElevatorSort() ? "Enabled" : "Disabled");
    if (!sr) {
      prop("Degraded Mode Performance Optimization",
           a->getDegradedPerformanceOptimization() ? "Enabled" : "Disabled");
    }
    prop("Latency", getStringForLatencySetting(static_cast<long>(a->getLatency())));
  }
  if (!hm && reads1(featAdapterStatsDataCollectionMode)) {
    prop("Statistics data collection mode",
         getStatsDataCollectionModeString(a->isStatisticDataCollectionEnabled()));
  }
  if (v) {
    prop("Post Prompt Timeout", num(a->getPostPromptTimeout()) + " seconds");
    if (!sr) prop("Boot Controller", a->getBootController() ? "True" : "False");
    if (reads1(featBootConnectorSupport)) prop("Controller Supports Boot Connector", "Yes");
    prop("Primary Boot Volume", bootVolume(a->getPrimaryBootVolume()));
    prop("Secondary Boot Volume", bootVolume(a->getSecondaryBootVolume()));
    prop("Driver Name", a->getDriverName());
    if (!hm) {
      prop("Driver Supports SSD I/O Bypass", reads1(featSSDIOBypassDriverSupport) ? "Yes" : "No");
    }
    if (!sr) {
      prop("Manufacturing Part Number", a->getManufacturingPartNumber());
      prop("Manufacturing Spare Part Number", a->getManufacturingSparePartNumber());
      prop("Manufacturing Wellness Log", a->getManufacturingWellnessLog());
    }
    prop("NVRAM Checksum Status",
         getNVRAMChecksumStatusString(static_cast<long>(a->getControllerNVRAMChecksumStatus())));
  }
  long severity = static_cast<long>(a->getMonitorLogSeverityLevel());
  if (set(featSmartHistoryLog) && severity <= 7 && !v) {
    prop("Monitor Log Severity Level", getHistBufferSevLevelString(severity));
  }
  if (set(featGlobalMaxSASPhyLinkRate) && !v) {
    prop("Global Max SAS Phy Link Rate",
         num(static_cast<long>(a->getGlobalMaxSASPhyLinkRate())) + " Gbps");
  }
  if (reads1(featVerifyWriteSupport)) {
    int mode = static_cast<int>(a->getFunctionalMode());
    prop("Verify Write Setting",
         mode == 1 || mode == 4
             ? getVerifyWriteSettingString(static_cast<long>(a->getVerifyWriteSetting()))
             : "Not Applicable");
  }
  if (reads1(featSaveCustomDefaults)) {
    prop("Save Custom Defaults Setting",
         getSaveCustomDefaultSettingString(static_cast<long>(a->getSaveCustomDefaultSetting())));
  }
  if (reads1(featControllerSanitizeSupport)) {
    prop("Sanitize Lock Setting",
         getSanitizeLockString(static_cast<long>(a->getSanitizeLockSetting())));
    if (a->isSanitizeLockSettingChanged()) {
      prop("Pending Sanitize Lock Setting",
           getSanitizeLockString(static_cast<long>(a->getPendingSanitizeLockSetting())));
    }
  }
  if (reads1(featSmartPoll)) {
    prop("Smart Poll", getSmartPollSettingString(static_cast<long>(a->getSmartPollSetting())));
  }
  if (reads1(featErrorTunable) && !v) {
    prop("Error Tunable Profile",
         getErrorTunableProfileString(static_cast<long>(a->getErrorTunableProfileID())));
  }
  if (reads1(featMetadead)) {
    prop("Metadead Supported", "Supported");
    prop("Metadead", a->isMetadeadEnabled() ? "True" : "False");
  }
  if (reads1(featExpanderMinimumScanDurationSupport)) {
    prop("Expander Minimum Scan Duration", num(a->getExpanderMinimumScanDuration()) + " seconds");
    prop("Expander Scan Time-out", num(a->getExpanderScanTimeout()) + " seconds");
  }

  // Sub-sections.
  printAdapterPowerInfo(a);
  printAdapterI2CSettings(a);
  printAdapterCacheProperties(a);
  if (v && reads1(featFenlowBackupSupport)) printFenlowBackupInformation(a);
  if (reads1(featDriveWCPolicySupport)) printDriveWriteCacheInformation(a);
  printAdapterQuickstowProperties(a);
  printAdapterRaidProperties(a);
  printAdapterCtrlAProperties(a);
  printVersions(a);
  if (a->IsBLBUPresent()) {
    printBLBU(a);
  } else if (set(featSuperCapManager)) {
    printFenlowBackup(a);
  } else if (static_cast<int>(a->getBatStatus()) != 3 && !v) {
    printBattery(a);
  }
  if (reads1(featOFASupport)) printOFAInformation(a);
  if (reads1(featEncryptionSupport)) printEncryptionInformation(a);
  if (reads1(featTemperatureSensorSupport)) printTemperatureSensorInformation(a);
  if (reads1(featOOBInterfaceSettingSupport)) printOOBInterfaceSettingsInfo(a);
  printConnectors(a, 1);
}

}  // namespace velkor::cli
