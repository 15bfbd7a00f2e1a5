#include "velkor/cli/display/CacheSection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {

namespace {

const char* onOff(bool on) { return on ? "Enabled" : "Disabled"; }

bool namedKind(const Adapter* a) {
  std::string name = a->getExtendedControllerName();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find("brund") != std::string::npos || name.find("melro") != std::string::npos;
}

}  // namespace

void printAdapterCacheProperties(const Adapter* a) {
  if (a == nullptr) return;
  auto set = [a](FeatureEnum f) { return a->getFeature(f) != 0; };
  auto reads1 = [a](FeatureEnum f) { return a->getFeature(f) == 1; };
  bool v = reads1(featVantleArrayController);
  bool sr = reads1(featSoftwareRAIDSupport);
  bool hm = reads1(featHBAMode) && static_cast<int>(a->getFunctionalMode()) == 2;
  if (!namedKind(a)) printSubSectionHeader("Cache Properties");
  if (!v && set(featDDRCachePreservation)) {
    printProperty("Controller Cache Preservation", onOff(a->IsDDRCachePreservationEnabled()));
  }
  if (v) {
    bool cache = reads1(featCacheSupport);
    if (cache) {
      long status = static_cast<long>(a->getCacheStatus());
      printProperty("Cache Status", getStringForCacheStatus(status));
      std::string state = a->getCacheState();
      if (state != "Not Applicable") {
        printProperty("Cache State", state);
        if (status == 3)
          printProperty("Cache State Details", a->getCacheStateDisabledReasonString());
      }
      printProperty("Cache Serial Number", a->getCacheSerialNumber());
      printProperty("Cache memory",
                    std::to_string(static_cast<uint32_t>(a->getCacheMemory())) + " MB");
    }
    if (sr || cache) {
      printProperty("Read Cache Percentage",
                    std::to_string(static_cast<int>(a->getReadCachePercentage())) + " percent");
      printProperty("Write Cache Percentage",
                    std::to_string(static_cast<int>(a->getWriteCachePercentage())) + " percent");
    }
    if (cache) {
      printProperty("No-Battery Write Cache", onOff(a->getNoBatteryWriteCache()));
      printProperty("Wait for Cache Room", onOff(a->getWaitForCacheRoom()));
      printProperty(
          "Write Cache Bypass Threshold Size",
          std::to_string(static_cast<uint32_t>(a->getWriteCacheBypassThreshold()) * 16u) + " KB");
    }
  }
  if (!hm && set(featGlobalPhysicalDevicesWriteCachePolicy)) {
    printProperty("Global Physical Device Write Cache Policy",
                  getStringForGlobalPhysicalDevicesWriteCachePolicy(
                      static_cast<long>(a->getGlobalPhysicalDevicesWriteCachePolicy())));
  }
  if (sr) {
    printProperty("Read Cache Size",
                  std::to_string(static_cast<uint32_t>(a->getReadCacheSize())) + " MB");
    printProperty("Write Cache Size",
                  std::to_string(static_cast<uint32_t>(a->getWriteCacheSize())) + " MB");
  }
}

void printAdapterQuickstowProperties(const Adapter* a) {
  if (a == nullptr) return;
  auto set = [a](FeatureEnum f) { return a->getFeature(f) != 0; };
  auto reads1 = [a](FeatureEnum f) { return a->getFeature(f) == 1; };
  bool hm = reads1(featHBAMode) && static_cast<int>(a->getFunctionalMode()) == 2;
  if (reads1(featVantleArrayController)) {
    if (hm || !reads1(featVantleCacheSupport)) return;
    printSubSectionHeader("Quickstow Properties");
    printProperty("Quickstow Version", a->getSsdCachingVersion());
    printProperty("Quickstow RAID5 WriteBack Enabled",
                  onOff(a->getSsdCachingRaid5WriteBackEnabled()));
    return;
  }
  if (controllerMode == 3 || (!reads1(featQuickstowSupport) && !reads1(featQS7Supported))) return;
  int mode = static_cast<int>(a->getFunctionalMode());
  bool volume = mode == 1 || mode == 4;
  auto value = [volume](const std::string& v) {
    return volume ? std::string("Not Applicable") : v;
  };
  bool qs7 = set(featQS7Supported);
  printSubSectionHeader("Quickstow Properties");
  printProperty("SSDs assigned to Quickstow pool",
                value(std::to_string(static_cast<int>(a->getNumQuickstowAssignedDrives()))));
  printProperty("Maximum SSDs allowed in Quickstow pool",
                value(std::to_string(static_cast<int>(a->getMaxNumQuickstowAssignedDrives()))));
  if (a->iSQuickstowReadCachePoolSizeSupported()) {
    char gb[48];
    std::snprintf(gb, sizeof gb, "%.3f GB",
                  static_cast<double>(a->getQuickstowReadCachePoolSize()) * 512.0 /
                      static_cast<double>(1ULL << 30));
    printProperty("Quickstow Read Cache Pool Size", value(gb));
  }
  if (set(featQuickstowFlushAndFetchRate) || qs7) {
    printProperty("Quickstow flush and fetch rate",
                  value(std::to_string(static_cast<int>(a->getQuickstowFlushAndFetchRate()))));
  }
  if (set(featQuickstowRWFactor) || qs7) {
    printProperty("Quickstow Read, Write Balance Factor",
                  value(std::to_string(static_cast<int>(a->getQuickstowReadFactor())) + "," +
                        std::to_string(static_cast<int>(a->getQuickstowWriteFactor()))));
  }
  if ((set(featQuickstowSupport) && set(featQuickstowWriteCacheSupport)) || qs7) {
    printProperty("Quickstow Dirty Page Threshold",
                  value(std::to_string(static_cast<int>(a->getDirtyPageThresholdValue()))));
  }
}

void printDriveWriteCacheInformation(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Physical Drive Write Cache Policy Information");
  if (a->getFeature(featDriveWCPolicySupportConfigured) == 1) {
    printProperty("Configured Drives", getDriveWriteCachePolicySetting(
                                           static_cast<long>(a->getConfiguredDriveWCPolicy())));
  }
  if (a->getFeature(featDriveWCPolicySupportUnconfigured) == 1) {
    printProperty("Unconfigured Drives", getDriveWriteCachePolicySetting(
                                             static_cast<long>(a->getUnconfiguredDriveWCPolicy())));
  }
  if (a->getFeature(featDriveWCPolicySupportHBA) == 1) {
    printProperty("HBA Drives",
                  getDriveWriteCachePolicySetting(static_cast<long>(a->getHBADriveWCPolicy())));
  }
}

void displayFairnessParameters(const Adapter* a) {
  if (a == nullptr) return;
  CONFIGOUT->write("\n");
  long mode = static_cast<long>(a->getFairnessMode());
  printProperty("Fairness Mode", getFairnessModeString(mode));
  if (mode == 0 || mode == 1) return;
  CONFIGOUT->write("\n");
  uint32_t p = static_cast<uint32_t>(a->getFairnessParameterDetails());
  if (a->getFeature(featFairnessParamSupport) != 1) return;
  const char* labels[] = {"IOREAD256KTO512K", "IOWRITE256KTO512K", "IOREADABOVE512K",
                          "IOWRITEABOVE512K"};
  for (int i = 0; i < 4; ++i) {
    printProperty(labels[i], std::to_string((p >> (8 * i)) & 0xFF), 2);
  }
}

}  // namespace velkor::cli
