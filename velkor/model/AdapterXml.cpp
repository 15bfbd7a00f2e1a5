// The controller's element in the configuration documents: the full form
// (configuration XML and JSON), the saved-configuration form, the readable
// attributes of a second-line controller, and reading a saved configuration.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SpareLinks.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/XmlAttributeList.h"

namespace {

using AttrList = XmlAttributeList_C;

template <class T>
void readSigned(const AttrList& l, const char* name, T& member) {
  if (l.Exists(name)) member = static_cast<T>(l.GetLong(name));
}
template <class T>
void readUnsigned(const AttrList& l, const char* name, T& member) {
  if (l.Exists(name)) member = static_cast<T>(l.GetULong(name));
}
template <class T>
void readU64(const AttrList& l, const char* name, T& member) {
  if (l.Exists(name)) member = static_cast<T>(l.GetU64(name));
}
void readBool(const AttrList& l, const char* name, bool& member) {
  if (l.Exists(name)) member = l.GetBool(name);
}
// Only the exact texts "true" and "false" change the flag.
void readExactBool(const AttrList& l, const char* name, bool& member) {
  if (!l.Exists(name)) return;
  const char* v = l.GetValue(name);
  if (std::strcmp(v, "true") == 0) {
    member = true;
  } else if (std::strcmp(v, "false") == 0) {
    member = false;
  }
}
void readEnabledDisabled(const AttrList& l, const char* name, bool& member) {
  if (!l.Exists(name)) return;
  const char* v = l.GetValue(name);
  if (std::strcmp(v, "Enabled") == 0) {
    member = true;
  } else if (std::strcmp(v, "Disabled") == 0) {
    member = false;
  }
}
template <size_t N>
void readText(const AttrList& l, const char* name, char (&member)[N]) {
  if (!l.Exists(name)) return;
  std::snprintf(member, N, "%s", l.GetValue(name));
}
void readText(const AttrList& l, const char* name, std::string& member) {
  if (l.Exists(name)) member = l.GetValue(name);
}
// The default task priority takes only the values 0, 1 and 2.
template <class T>
void readPriority(const AttrList& l, const char* name, T& member) {
  if (!l.Exists(name)) return;
  long v = l.GetLong(name);
  if (v >= 0 && v <= 2) member = static_cast<T>(v);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool allZero(const uint8_t* bytes) {
  for (int i = 0; i < 8; ++i)
    if (bytes[i]) return false;
  return true;
}

// One readable attribute: the device attribute asked for, the name under
// which its value constant is translated, and the attribute written.
struct ReadableAttribute {
  const char* deviceAttribute;
  const char* translationName;
  const char* written;
};

constexpr ReadableAttribute kReadableAttributes[] = {
    {"ATTR_NAME_STATUS", "ATTR_NAME_STATUS", "controllerStatusAsString"},
    {"ATTR_NAME_CONTROLLER_STATE", "ATTR_NAME_CONTROLLER_STATE", "controllerStateAsString"},
    {"ATTR_NAME_CONTROLLER_MODE", "ATTR_NAME_CONTROLLER_MODE", "functionalModeAsString"},
    {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_NAME_REBUILD_PRIORITY_RAPID", "rebuildPriorityAsString"},
    {"ATTR_NAME_EXPAND_PRIORITY", "ATTR_NAME_EXPAND_PRIORITY", "expandPriorityAsString"},
    {"ATTR_NAME_CACHE_STATUS", "ATTR_NAME_CACHE_STATUS", "cacheStatusAsString"},
    {"ATTR_NAME_BATTERY_STATUS", "ATTR_NAME_BATTERY_STATUS", "fenlowBackupBatteryStatusAsString"},
    {"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_NAME_BACKUP_POWER_STATUS",
     "fenlowBackupPowerStatusAsString"},
    {"ATTR_NAME_OFA_STATUS", "ATTR_NAME_OFA_STATUS", "OFAStatusAsString"},
    {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING",
     "latencyAsString"},
    {"ATTR_NAME_QUEUE_DEPTH", "ATTR_NAME_QUEUE_DEPTH", "queueDepthAsString"},
    {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_NAME_PENDING_SANITIZE_LOCK",
     "pendingSanitizeLockSettingAsString"},
    {"ATTR_NAME_SANITIZE_LOCK", "ATTR_NAME_SANITIZE_LOCK", "sanitizeLockSettingAsString"},
    {"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE",
     "oobInterfaceAsString"},
    {"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE",
     "pendingOOBInterfaceAsString"},
    {"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_NAME_POWER_MODE", "powerModeAsString"},
    {"ATTR_NAME_SURVIVAL_MODE_ENABLED", "ATTR_NAME_SURVIVAL_MODE_ENABLED", "survivalModeAsString"},
};

const char* const kExtendedLimitNames[Adapter::kExtendedLimitCount] = {
    "maxRaid0PerAdapter",
    "maxRaid1PerAdapter",
    "maxRaid10PerAdapter",
    "maxRaid1EPerAdapter",
    "maxRaid5PerAdapter",
    "maxRaid50PerAdapter",
    "maxRaid6PerAdapter",
    "maxRaid60PerAdapter",
    "maxRaidCapableDrivesPerAdapter",
    "maxDrivesPerAdapter",
    "maxRaidConnectorDrives",
    "maxHbaConnectorDrives",
    "maxExpanders",
    "maxSpares",
    "maxDedicatedSpares",
    "maxPooledSpares",
    "maxArraysPerDrive",
};

}  // namespace

void Adapter::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
#include "velkor/model/AdapterWriteFull.inc"

  if (!allZero(onBoardExpandersWWN_[0]) || !allZero(onBoardExpandersWWN_[1])) {
    std::string value;
    for (const auto& slot : onBoardExpandersWWN_) {
      if (allZero(slot)) continue;
      if (!value.empty()) value += ',';
      char hex[17];
      for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", slot[i]);
      value += hex;
    }
    w->writeUnformattedString("onBoardExpanders", value.c_str());
  }
  if (extendedLimitVersion_ == 1) {
    w->writeUShort("extendedLimitVersion", 1);
    for (int i = 0; i < kExtendedLimitCount; ++i)
      w->writeUShort(kExtendedLimitNames[i], extendedLimits_[i]);
  }

#include "velkor/model/AdapterWriteTail.inc"

  if (getFeature(featSSDCachingConfigCacheLineSupport) == 1) {
    bool json = w->isInstanceOf("JSONWriter");
    w->writeRawString(json ? "\"QuickstowAlgoInfoValues\": \"" : " QuickstowAlgoInfoValues=\"");
    for (int i = 0; i < 3; ++i) {
      const QuickstowAlgoInfo& r = quickstowAlgoInfo_[i];
      if (r.type == -1) continue;
      char record[128];
      std::snprintf(record, sizeof record, "%s%d,%d,%d,%d,%d,%d", i == 0 ? "" : ";", r.type,
                    static_cast<int>(r.maxDataVolumeSizeBits),
                    static_cast<int>(r.maxCacheVolumeSizeBits), static_cast<int>(r.fixedHeaderSize),
                    static_cast<int>(r.bytesPerCacheLine),
                    static_cast<int>(r.dataVolumesPerCacheVolume));
      w->writeRawString(record);
    }
    w->writeRawString(json ? "\"," : "\"");
  }
  if (getFeature(featVantleArrayController) == 1 && strcasecmp(addr.getAppName(), "velkor") == 0)
    writeToReadableFormat(w);
  // The feature table joins the controller's element (once: a controller
  // that writes it after rows of its own leaves it out here).
  if (features_ && !writesFeatureTableLast()) features_->writeTo(w);
}

void Adapter::writeToReadableFormat(Writer* w) const {
  if (!device_) return;
  std::string status;
  for (const ReadableAttribute& a : kReadableAttributes) {
    if (std::strcmp(a.deviceAttribute, "ATTR_NAME_CONTROLLER_STATE") == 0 &&
        status != "ATTR_VALUE_STATUS_NOT_OK")
      continue;
    std::string value;
    if (!GetValueForAttribute(device_, a.deviceAttribute, value)) continue;
    if (std::strcmp(a.deviceAttribute, "ATTR_NAME_STATUS") == 0) status = value;
    std::string readableName, readable;
    TranslateAttributesPair(a.translationName, value, readableName, readable);
    if (std::strcmp(a.written, "functionalModeAsString") == 0 && readable == "Vantlearray") {
      readable = "RAID (Hide RAW)";
    } else if (std::strcmp(a.written, "survivalModeAsString") == 0) {
      readable = readable == "True" ? "Enabled" : "Disabled";
    }
    w->writeUnformattedString(a.written, readable.c_str());
  }
}

void Adapter::writeToXML(Writer* w) const {
  RaidObject::writeToXML(w);
  w->writeInt("controllerType", static_cast<int>(adapterType_));
  w->writeUnformattedString("firmwareVersion", firmwareVersion_);
  w->writeUnformattedString("driverVersion", deviceDriverVersion_);
  if (getFeature(featVantleArrayController) == 1) {
    w->writeUnformattedString("tavorVersion", tavorApiVersion_);
    w->writeInt("rebuildPriority", rebuildPriority_);
    w->writeInt("expandPriority", expandPriority_);
    w->writeInt("consistencyCheckDelay", consistencyCheckDelay_);
    w->writeBool("parallelConsistencyCheck", parallelConsistency_);
    w->writeInt("queueDepth", queueDepth_);
    w->writeInt("monitorAndPerformanceDelay", monitorAndPerformanceDelay_);
    w->writeBool("elevatorSort", elevatorSort_);
    w->writeInt("latency", latency_);
    w->writeInt("consistencyCheckMode", consistencyCheckMode_);
    w->writeBool("degradedPerformanceOptimization", degradedPerformanceOptimization_);
    w->writeBool("inconsistencyRepairPolicy", inconsistencyRepairPolicy_);
    w->writeBool("waitForCacheRoom", waitForCacheRoom_);
    w->writeBool("consistencyCheckInconsistencyNotification",
                 consistencyCheckInconsistencyNotification_);
    w->writeUnformattedString("cacheRatio", cacheRatio_.c_str());
    w->writeBool("noBatteryWriteCache", noBatteryWriteCache_);
    w->writeBool("ssdCachingRaid5WriteBackEnabled", ssdCachingRaid5WriteBackEnabled_);
    w->writeInt("writeCacheBypassThreshold", writeCacheBypassThreshold_);
    w->writeBool("bootController", bootController_);
    w->writeUnformattedString("primaryBootVolume", primaryBootVolume_.c_str());
    w->writeUnformattedString("secondaryBootVolume", secondaryBootVolume_.c_str());
    w->writeInt("readCachePercentage", readCachePercentage_);
    w->writeInt("writeCachePercentage", writeCachePercentage_);
    w->writeBool("raid1WriteBuffering", raid1WriteBuffering_);
    w->writeBool("isBlinking", blinkingEnabled_);
    w->writeULong("numOfLEDsON", numOfLEDsON_);
    w->writeULong("identifyOriginalDuration", identifyOriginalDuration_);
    w->writeULong("identifyElapsedDuration", identifyElapsedDuration_);
    w->writeInt("powerMode", controllerPowerMode_);
    w->writeInt("survivalMode", controllerSurvivalMode_);
    w->writeBool("survivalModeConfigurable", survivalModeConfigurable_);
    w->writeInt("configuredDrivesWCPolicySetting", configuredDriveWCPolicy_);
    w->writeInt("unConfiguredDrivesWCPolicySetting", unconfiguredDriveWCPolicy_);
    w->writeInt("hbaDrivesWCPolicySetting", hBADriveWCPolicy_);
    w->writeBool("spareActivationMode", spareActivationMode_);
    w->writeInt("expanderMinimumScanDuration", expanderMinimumScanDuration_);
    w->writeInt("expanderScanTimeout", expanderScanTimeout_);
    w->writeBool("activePCIeRelaxedOrdering", activePCIeRelaxedOrdering_);
    w->writeBool("pendingPCIeRelaxedOrdering", pendingPCIeRelaxedOrdering_);
  } else {
    w->writeUnformattedString("firmwareBootVersion", firmwareBootVersion_);
    w->writeUnformattedString("biosVersion", biosVersion_);
    w->writeULong("buildNum", buildNum_);
    w->writeULong("firmwareBuildNum", fwBuildNum_);
    w->writeULong("biosBuildNum", biosBuildNum_);
    w->writeULong("driverBuildNum", driverBuildNum_);
    w->writeInt("alarmState", alarmState_);
    w->writeInt("defaultLDTaskPriority", defaultLDTaskPriority_);
    w->writeInt("functionalMode", functionalMode_);
    w->writeULong("pmStayAwakeStart", pMStayAwakeStart_);
    w->writeULong("pmStayAwakeStop", pMStayAwakeEnd_);
    w->writeULong("pmSpinupLimitInternal", pMSpinupInternalLimit_);
    w->writeULong("pmSpinupLimitExternal", pMSpinupExternalLimit_);
    w->writeBool("runTimeBIOSEnabled", runtimeBIOSEnabled_);
    w->writeBool("arrayBBSSupportEnabled", arrayBBSSupportEnabled_);
    w->writeBool("physicalDrivesDisplayedDuringPOSTEnabled",
                 physicalDrivesDisplayedDuringPOSTEnabled_);
    w->writeInt("backplaneMode", backPlaneMode_);
    w->writeInt("biosHaltOnMissingDriveCount", biosHaltMissingDriveCount_);
    w->writeUInt("obsiConfig", obsiConfig_);
    w->writeUInt("obsiSlaveAddr", obsiSlaveAddr_);
    w->writeUInt("obsiFrequency", static_cast<unsigned>(obsiFrequency_));
    w->writeBool("obsiClockStretch", obsiClockStretch_);
    w->writeBool("obsiEnable", obsiEnable_);
    w->writeUInt("fairnessMode", static_cast<unsigned>(fairnessMode_));
    w->writeInt("maxCompiledMonitorLogSeverityLevel", maxCompiledMonitorLogSeverityLevel_);
  }
  w->writeInt("maxParallelConsistencyCheckCount", maxParallelConsistencyChecks_);
  w->writeInt("parallelConsistencyCheckCount", parallelConsistencyCheckCount_);
  w->writeInt("performanceMode", performanceMode_);
  w->writeInt("saveCustomDefaultSetting", saveCustomDefaultSetting_);
  w->writeInt("smartPollSetting", smartPollSetting_);
  w->writeBool("encryptionCryptoOfficerPasswordConfigured",
               encryptionCryptoOfficerPasswordConfigured_);
  w->writeBool("encryptionSettingEnabled", encryptionSettingEnabled_);
  w->writeBool("hasLogicalDriveInAbnormalState", abnormalStateLogicalDrive_);
  if (features_) features_->writeToXML(w);
}

Adapter::Adapter(SimpleXmlParser& parser) {
  initProperties();
  failedControllerLockupCode_ = "Not Applicable";
  attributes.setInitElements(110);
  buildOrRelease([&] { build(parser); });
}

void Adapter::build(SimpleXmlParser& parser) {
  features_ = std::make_unique<AdapterFeatures>();
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "Controller") == 0) {
      if (parser.isElementEnd()) break;
      const char* name = parser.getAttributeName();
      if (!name) continue;
      const char* value = parser.getAttributeValue();
      attributes.Append(name, value);
      if (std::strcmp(name, "kestlibType") == 0) {
        addr.setKestlibType(
            static_cast<EnumKestlibType>(attributes.GetULong(attributes.GetCount() - 1)));
      } else if (std::strcmp(name, "controllerID") == 0) {
        addr.setAdapterID(attributes.GetULong(attributes.GetCount() - 1));
      }
    } else {
      // Every attribute of the Controller element precedes its children: the
      // features are known before any child reads itself (a drive's lists
      // depend on the controller line).
      features_->initFromXML(attributes);
      buildChild(element, parser);
    }
  } while (parser.parseNext());

  AttrList& l = attributes;
  features_->initFromXML(l);
#include "velkor/model/AdapterRead.inc"
  readOnBoardExpanders(l.Exists("onBoardExpanders") ? l.GetValue("onBoardExpanders") : nullptr);
  linkSparesOfController(*this);
}

void Adapter::readOnBoardExpanders(const char* value) {
  if (!value) return;
  // At most 255 characters; a slot needs sixteen hexadecimal digits, and a
  // shorter rest of the text fills nothing.
  std::string text(value, strnlen(value, 255));
  size_t pos = 0;
  for (int slot = 0; slot < 2 && pos < text.size(); ++slot) {
    if (text.size() - pos < 16) break;
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
      int hi = hexDigit(text[pos + 2 * i]);
      int lo = hexDigit(text[pos + 2 * i + 1]);
      bytes[i] = static_cast<uint8_t>(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo));
    }
    std::memcpy(onBoardExpandersWWN_[slot], bytes, 8);
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos || comma + 1 >= text.size()) break;
    pos = comma + 1;
  }
}

void Adapter::buildChild(const char* element, SimpleXmlParser& parser) {
  std::unique_ptr<RaidObject> child;
  if (std::strcmp(element, "Channel") == 0) {
    const char* name = parser.getAttributeName();
    if (!name || std::strcmp(name, "typeName") != 0) return;
    const char* type = parser.getAttributeValue() ? parser.getAttributeValue() : "";
    if (std::strstr(type, "SCSIChannel")) {
      features_->initFromXML(attributes);
      child = std::make_unique<SCSIChannel>(this, parser);
    } else if (std::strstr(type, "SATAChannel")) {
      child = std::make_unique<SATAChannel>(this, parser);
    } else if (std::strstr(type, "SASChannel")) {
      child = std::make_unique<SASChannel>(this, parser);
    }
  } else if (std::strcmp(element, "LogicalDrive") == 0) {
    child = std::make_unique<BasicLogicalDrive>(this, parser);
  } else if (std::strcmp(element, "Array") == 0) {
    auto array = std::make_unique<Array>(this, parser);
    Array* raw = array.get();
    addChild(array.release());
    addArray(raw);
    return;
  } else if (std::strcmp(element, "SASPhy") == 0) {
    child = std::make_unique<SASPhy>(parser);
  } else if (std::strcmp(element, "SASConnector") == 0) {
    features_->initFromXML(attributes);
    child = std::make_unique<SASConnector>(parser);
  }
  if (child) addChild(child.release());
}
