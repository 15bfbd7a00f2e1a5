// The comment blocks at the head of a saved configuration: one block per
// kind of object, listing the settings a user may change and their values.
#include <string>
#include <vector>

#include "velkor/cli/commands/SavedConfigCommands.h"

namespace velkor::cli {

namespace {

// One setting: its name and its values, ';' between two values; null for
// [true|false].
struct cmSetting {
  const char* name;
  const char* legend;
};
using cmGroup = std::vector<cmSetting>;

const cmGroup kControllerFirst = {
    {"alarmState", "1 - Enabled;2 - Disabled"},
    {"defaultLDTaskPriority", "0 - Low;1 - Medium;2 - High"},
    {"performanceMode", "1 - Dynamic;2 - OLTP/Database;3 - Big Block Bypass mode;4 - User defined mode"},
    {"dataScrubbingActive", nullptr},
    {"dataScrubRate", "10 to 365 (days)"},
    {"copyBackEnabled", nullptr},
    {"pmEnabled", nullptr},
    {"pmStayAwakeEnabled", nullptr},
    {"pmStayAwakeStart", "0 to 1440 (time in minutes)"},
    {"pmStayAwakeStop", "0 to 1440 (time in minutes)"},
    {"pmSpinupLimitInternal", "0 to 20 drives"},
    {"pmSpinupLimitExternal", "0 to 20 drives"},
    {"pmStayAwakeDaysSupported", nullptr},
    {"pmStayAwakeMainEnabled", nullptr},
    {"quickstowFlushAndFetchRate", "50 - Low;100 - Medium;200 - High"},
    {"sataNCQEnabled", nullptr},
    {"statisticDataCollectionEnabled", nullptr},
    {"quickstowBgCheckEnabled", nullptr},
    {"automaticFailOver", nullptr},
    {"globalPhysicalDevicesWriteCachePolicy", "0 - Disable;1 - Enable;2 - Drive Specific"},
    {"globalMaxSASPhyLinkRate", "6 - 6GBPS;12 - 12GBPS"},
    {"globalPhysicalDevicesWriteCachePolicy",
     "0 - Disable;1 - Enable;2 - Drive specific;3 - Not supported"},
    {"smartPollSetting",
     "-1 - Not supported;0 - Enabled;1 - Reserved;2 - Disable raw devices;3 - Disable all "
     "devices;0xff - Unknown"},
};
const char* const cmkPriority = "0 - Low;1 - Medium;2 - High;3 - MediumHigh;4 - Unknown";
const char* const cmkDriveCachePolicy = "0 - Default;1 - Enable;2 - Disable;3 - Unknown";
const cmGroup kControllerSecond = {
    {"consistencyCheckDelay", "0-30 (Time in seconds)"},
    {"parallelConsistencyCheck", nullptr},
    {"latency",
     "0 - Default;1 - Low;2 - Medium;3 - High;4 - Aggressive_30;5 - Aggressive_10;6 - UNKNOWN"},
    {"consistencyCheckMode", "0 - Disabled;1 - Idle;2 - High;3 - Unknown"},
    {"ssdCachingRaid5WriteBackEnabled", nullptr},
    {"raid1WriteBuffering", nullptr},
    {"rebuildPriority", cmkPriority},
    {"expandPriority", cmkPriority},
    {"parallelConsistencyCheckCount", "1 to 16"},
    {"inconsistencyRepairPolicy", nullptr},
    {"queueDepth", nullptr},
    {"monitorAndPerformanceDelay", "0-1440 time in minutes"},
    {"elevatorSort", nullptr},
    {"degradedPerformanceOptimization", nullptr},
    {"consistencyCheckInconsistencyNotification", nullptr},
    {"writeCacheBypassThreshold", nullptr},
    {"noBatteryWriteCache", nullptr},
    {"waitForCacheRoom", nullptr},
    {"saveCustomDefaultSetting", "-1 - Not supported;0 - Disabled;1 - Enabled;2 - Unknown"},
    {"encryptionCryptoOfficerPasswordConfigured", nullptr},
    {"encryptionSettingEnabled", nullptr},
    {"statisticDataCollectionEnabled", nullptr},
    {"configuredDrivesWCPolicySetting", cmkDriveCachePolicy},
    {"unConfiguredDrivesWCPolicySetting", cmkDriveCachePolicy},
    {"hbaDrivesWCPolicySetting", cmkDriveCachePolicy},
};
const cmGroup kDriveFirst = {
    {"writeCacheEnable", "0 - Write back;1 - Write through"},
    {"spareType", "0 - None;1 - Global;2 - Dedicated"},
    {"jbod", nullptr},
    {"QuickstowAssigned", nullptr},
    {"sataNCQEnabled", nullptr},
};
const cmGroup kDriveSecond = {
    {"bSedDrive", nullptr},
    {"bootType", "0 - Unknown;1 - Primary;2 - Secondary;3 - None;4 - Primary & secondary"},
};
const cmGroup kDriveBoth = {
    {"enclosureID", "the tag is absent when the drive is not in an enclosure"},
    {"slotID", "the tag is absent when the drive is not in an enclosure"},
};
const cmGroup kLogicalFirst = {
    {"initMethod", "0 - Build;1 - Clear;2 - Quick"},
    {"writeCacheSetting", "1 - Disabled;2 - Enabled;3 - Enabled with Battery backup"},
    {"readCacheSetting", "1 - Disabled;2 - Enabled"},
    {"pmEnabled", nullptr},
    {"pmStandbyTimer", "0(never),3,5,10,20,30,60,120,180 (Minutes)"},
    {"pmOffTimer", "0(never),3,5,10,20,30,60,120,180 (Minutes)"},
    {"pmVerifyTimer", "0(never),1,2,3,8,12,24 (hours)"},
    {"quickstowPreferredSetting", "1 - Disabled;2 - Enabled"},
    {"quickstowWriteCachePreferredSetting", "1 - Disabled;2 - Enabled"},
    {"quickstowWriteCachePolicySetting",
     "0 - Default cache policy (Currently write back);1 - Write back cache policy;2 - Instant "
     "write back policy;3 - Write through policy;4 - Write back with write through policy"},
};
const char* const kLevelsBoth =
    "0 - RAID0;1 - RAID1;2 - RAID1E;5 - RAID5;7 - RAID5EE;9 - RAID10;11 - RAID50;18 - RAID6;"
    "19 - RAID60";
const char* const kLevelsFirst =
    "13 - Spanned volume;14 - RAID volume;15 - Simple volume;22 - RAID 51;23 - RAID 61";
const char* const kLevelsSecond = "20 - RAID 1 Triple;21 - RAID 10 Triple";
const char* const kStripesBoth =
    "16 - 16K;32 - 32K;64 - 64K;128 - 128K;256 - 256K;512 - 512K;1024 - 1M";
const char* const kStripesSecond = "2048 - 2M;4096 - 4M";
const cmGroup kLogicalSize = {
    {"size", "Size of the logical drive"},
    {"sizeUnit", "MB, GB or TB: the unit of the logical drive size"},
};
const cmGroup kLogicalSecond = {
    {"logicalName", nullptr},
    {"enclosureID", "of the member drives, absent when not in an enclosure"},
    {"slotID", "of the member drives, absent when not in an enclosure"},
    {"taskPriority", "0 - Low;1 - Medium;2 - High;3 - MediumHIgh;4 - Unknown"},
    {"blockSize", "512 bytes or 4 KB"},
    {"sectorsPerTrack", nullptr},
    {"driveType", nullptr},
    {"bootType", "0 - Unknown;1 - Primary;2 - Secondary;3 - None;4 - Primary & Secondary"},
    {"attachedLD", "data logical drive of a cache logical drive"},
    {"cacheLineSize", nullptr},
    {"plainTextVolume", nullptr},
};
const cmGroup kArraySecond = {{"spareRebuildMode", " Dedicated , Autoreplace "}};

constexpr const char* cmkIndent = "        ";

std::string cmsettingLines(const cmSetting& s) {
  std::string head = std::string(cmkIndent) + s.name + " = [";
  if (s.legend == nullptr) return head + "true|false]\n";
  std::string out = head;
  const std::string pad(head.size(), ' ');
  std::string legend = s.legend;
  size_t at = 0;
  for (;;) {
    size_t end = legend.find(';', at);
    out += legend.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) break;
    out += ",\n" + pad;
    at = end + 1;
  }
  return out + "]\n";
}

// Several legends of one setting (the RAID levels or stripe sizes of both
// lines) make one list.
std::string cmjoined(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* p : parts) {
    if (!out.empty()) out += ";";
    out += p;
  }
  return out;
}

std::string cmblock(const char* title, const std::vector<const cmGroup*>& groups,
                  const std::vector<cmSetting>& extra, const char* end) {
  const std::string equals(61, '=');
  std::string out = "<!--    " + equals + "\n" + std::string(20, ' ') + title + "\n" + cmkIndent +
                    equals + "\n";
  for (const cmGroup* g : groups) {
    for (const cmSetting& s : *g) out += cmsettingLines(s);
  }
  for (const cmSetting& s : extra) out += cmsettingLines(s);
  return out + end + "\n";
}

}  // namespace

std::string savedConfigComments(bool first, bool second) {
  if (!first && !second) return std::string();
  std::vector<const cmGroup*> controller, drive, logical;
  if (first) controller.push_back(&kControllerFirst);
  if (second) controller.push_back(&kControllerSecond);
  if (first) drive.push_back(&kDriveFirst);
  if (second) drive.push_back(&kDriveSecond);
  drive.push_back(&kDriveBoth);
  if (first) logical.push_back(&kLogicalFirst);

  std::string levels = first && second ? cmjoined({kLevelsBoth, kLevelsFirst, kLevelsSecond})
                       : first         ? cmjoined({kLevelsBoth, kLevelsFirst})
                                       : cmjoined({kLevelsBoth, kLevelsSecond});
  std::string stripes = second ? cmjoined({kStripesBoth, kStripesSecond}) : kStripesBoth;
  std::vector<cmSetting> logicalExtra = {{"raidLevel", levels.c_str()},
                                       {"stripeSize", stripes.c_str()}};
  if (second) {
    for (const cmSetting& s : kLogicalSize) logicalExtra.push_back(s);
    for (const cmSetting& s : kLogicalSecond) logicalExtra.push_back(s);
  }
  std::string out = cmblock("User configurable Controller settings", controller, {}, "-->");
  out += cmblock("User configurable Hard Drive  settings", drive, {}, "-->");
  out += cmblock("User configurable Logical settings", logical, logicalExtra, "-->");
  if (second) out += cmblock("User configurable Array settings", {&kArraySecond}, {}, " -->");
  return out;
}

}  // namespace velkor::cli
