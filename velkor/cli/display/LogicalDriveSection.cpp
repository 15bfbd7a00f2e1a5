#include "velkor/cli/display/LogicalDriveSection.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/HotSpareCoverage.h"
#include "velkor/cli/display/LogicalDriveTexts.h"
#include "velkor/cli/display/MemberList.h"
#include "velkor/cli/display/PowerSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/Progress.h"

namespace velkor::cli {

namespace {
namespace ld_block {

constexpr uint64_t kNone = 0x7FFFFFFF;
constexpr int kStateSystem = 5;
constexpr int kStateTextOnly = 255;
constexpr int kTaskInProgress = 2;
constexpr int kTaskRapidParityInit = 19;
constexpr int kDirtyData = 639;
constexpr int kCleanData = 640;
constexpr size_t kArrayInterfaceWidth = 79;

void line(const char* label, const std::string& value) { printProperty(label, value); }

bool sameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool isVolumeMode(const Adapter* adapter) {
  const int mode = static_cast<int>(adapter->getFunctionalMode());
  return mode == 1 || mode == 4;
}

bool isVelkDrive(const LogicalDrive* drive) { return drive->isInstanceOf("VelkBasicLogicalDrive"); }

const char* blockSizeText(uint64_t size) {
  return size == 512 ? "512 Bytes" : size == 4096 ? "4K Bytes" : "Unknown";
}

bool skipped(const LogicalDrive* drive, const Adapter* adapter) {
  if (static_cast<int>(drive->getState()) == kStateSystem) return true;
  if (!adapter->isInstanceOf("VelkAdapter")) return false;
  const bool volumes = adapter->getFeature(featSimpleVolumeMode) != 0 && isVolumeMode(adapter);
  const int64_t limit =
      volumes ? adapter->getMaxSimpleVolumes() : adapter->getMaxTopLevelLogicalDrives();
  return static_cast<int64_t>(drive->getAddr().getLogicalDriveID()) >= limit;
}

std::string statusText(LogicalDrive* drive, const std::vector<Progress>& tasks, bool va) {
  const int state = static_cast<int>(drive->getState());
  const long subState = static_cast<long>(drive->subState_);
  if (state == kStateTextOnly) {
    if (sameText(drive->vantleArrayLDStatus_, "Rapid Parity Initialization In Progress") &&
        !tasks.empty() && static_cast<int>(tasks.front().getStatus()) == kTaskInProgress) {
      return deviceText("%s : %d%%",
                  getParityInitializationType(static_cast<long>(tasks.front().getDetailedStatus())),
                  static_cast<int>(tasks.front().getPercent()));
    }
    return drive->vantleArrayLDStatus_;
  }
  std::string status = getLogicalState(state, subState);
  if (!va) {
    if (tasks.empty()) return status;
    const Progress& task = tasks.front();
    status += " ( ";
    status += getTaskType(static_cast<long>(task.getType()), drive->getAddr());
    if (static_cast<int>(task.getStatus()) == kTaskInProgress) {
      status += deviceText(" : %d %%", static_cast<int>(task.getPercent()));
    }
    return status + " )";
  }
  if (!drive->taskInProgress_) return status;
  Progress current;
  drive->getProgress(current);
  if (static_cast<int>(current.getStatus()) != kTaskInProgress) return status;
  const char* kind =
      static_cast<int>(current.getType()) == kTaskRapidParityInit
          ? getParityInitializationType(static_cast<long>(current.getDetailedStatus()))
          : getTaskType(static_cast<long>(current.getType()), drive->getAddr());
  return status + deviceText("(%s : %d %%)", kind, static_cast<int>(current.getPercent()));
}

const char* additionalDetails(const LogicalDrive* drive, bool va) {
  if (drive->createdWithNoInit_) return "Quick initialized";
  if (drive->createdWithNoBuild_) return "Created without initialization";
  const int level = static_cast<int>(drive->getRaidLevel());
  if (!va && level != 0 && level != 15) return "Initialized with Build/Clear";
  return nullptr;
}

std::string interfaceTextVantle(LogicalDrive* drive) {
  switch (drive->getInterfaceType()) {
    case 0:
      return "Serial ATA";
    case 1:
      return "Serial Attached SCSI";
    default:
      break;
  }
  const Array* array = drive->getArray();
  if (array == nullptr) return "Not Applicable";
  std::vector<char> upper(
      array->interfaceType_.begin(),
      array->interfaceType_.begin() +
          static_cast<long>(std::min(array->interfaceType_.size(), kArrayInterfaceWidth)));
  upper.push_back('\0');
  toUpper(upper.data());
  return upper.data();
}

void printParitySpace(const LogicalDrive* drive, unsigned long long sizeMb) {
  if (drive->paritySpace_ == 0) {
    line("Parity space", "Not Applicable");
    return;
  }
  const unsigned long long parityMb = logicalSpaceMb(drive, drive->paritySpace_);
  if (parityMb > sizeMb + 10) {
    line("Parity space", "Unknown");
  } else {
    line("Parity space", deviceText("%s MB", u64ToString(parityMb).c_str()));
  }
}

void printCacheAndQuickstow(LogicalDrive* drive, const Adapter* adapter) {
  if (static_cast<int>(drive->readCacheSetting_) != 0) {
    line("Read-cache setting", getReadCacheSetting(drive));
  }
  if (static_cast<int>(drive->readCacheMode_) != 0)
    line("Read-cache status", getReadCacheMode(drive));
  if (static_cast<int>(drive->writeCacheSetting_) != 0) {
    line("Write-cache setting", getWriteCacheSetting(drive));
  }
  if (adapter->getFeature(featCacheSupport) != 0)
    line("Write-cache status", getWriteCacheMode(drive));
  const bool volumes = isVolumeMode(adapter);
  const bool qs7 = adapter->getFeature(featQS7Supported) != 0;
  if (adapter->getFeature(featQuickstowSupport) != 0 || qs7) {
    line("Quickstow read cache setting",
         volumes ? "Not Applicable"
                 : getQuickstowPreferredSettingString(drive->quickstowPreferredSetting_));
    line("Quickstow read cache status",
         volumes ? "Not Applicable" : getQuickstowStatus(drive->quickstowSetting_));
  }
  if (adapter->getFeature(featQuickstowWriteCacheSupport) == 0 && !qs7) return;
  if (!volumes) {
    line("Quickstow write cache setting",
         getQuickstowWriteCachePreferredSettingString(drive->quickstowWriteCachePreferredSetting_));
  }
  line("Quickstow write cache status", volumes                                   ? "Not Applicable"
                                       : drive->quickstowWriteCacheSetting_ == 2 ? "On"
                                       : drive->quickstowWCProtected_ == 2       ? "Protected"
                                                                                 : "Off");
  if (!volumes && drive->quickstowWriteCachePreferredSetting_ == 2) {
    line("Quickstow write cache policy",
         getQuickstowWriteCachePolicySettingString(drive->quickstowWriteCachePolicySetting_));
  }
}

void printHotSpares(const LogicalDrive* drive, const Adapter* adapter) {
  if (!adapter->isRedundantRaidLevelSupported()) {
    line("Protected by Hot-Spare", "Not Applicable");
    return;
  }
  const int level = static_cast<int>(drive->getRaidLevel());
  const bool tolerant = hasFaultTolerance(level, drive->paritySpace_);
  HotSpareCoverage coverage = findHotSpares(drive, false);
  if (level == 7 && drive->raid5EEState_ == 0) coverage.covered = true;
  if (tolerant) line("Protected by Hot-Spare", coverage.covered ? "Yes" : "No");
  printSpareLines("Dedicated Hot-Spare", coverage.dedicated);
  if (tolerant) printSpareLines("Global Hot-Spare", coverage.global);
}

bool isLowestNumber(const LogicalDrive* drive, const Adapter* adapter) {
  std::vector<RaidObject*> drives;
  adapter->getChildren(drives, "LogicalDrive", true, true);
  uint64_t lowest = drive->getAddr().getLogicalDriveID();
  for (const RaidObject* other : drives)
    lowest = std::min(lowest, other->getAddr().getLogicalDriveID());
  return lowest == drive->getAddr().getLogicalDriveID();
}

void printPowerTimers(const LogicalDrive* drive) {
  char span[32];
  timeString(static_cast<unsigned long>(drive->pmStandbyTimer_), span);
  line("Slow down after(Minutes)", span);
  timeString(static_cast<unsigned long>(drive->pmOffTimer_), span);
  line("Power off after(Minutes)", span);
  timeString(static_cast<unsigned long>(drive->pmVerifyTimer_), span);
  line("Verify after(Hours)", span);
  line("Power State", getPMStateDisplayString(drive, static_cast<int>(drive->pmState_)));
}

void printVelkDetails(const LogicalDrive* drive, const Adapter* adapter) {
  line("Bootable", isLowestNumber(drive, adapter) ? "Yes" : "No");
  line("Failed stripes", drive->badBlockCount_ >= 1 ? "Yes" : "No");
  if (ORYX_DEBUG != 0) line("Failed stripe count", deviceText("%d", drive->badBlockCount_));
  if (drive->snapshotType_ == 1 || drive->snapshotType_ == 2) {
    line("Snapshot type", drive->snapshotType_ == 1 ? "Parent" : "Child");
  }
  line("Power settings", drive->pmEnabled_ ? "Enabled" : "Disabled");
  if (drive->pmEnabled_) printPowerTimers(drive);
  printVelkSegmentStatus(drive);
}

void printVantleTail(const LogicalDrive* drive, const Adapter* adapter) {
  const bool cache = drive->driveType_ == "Cache";
  const bool cacheAnyCase = sameText(drive->driveType_, "Cache");
  if (adapter->getFeature(featSoftwareRAIDSupport) != 1 && !cache) {
    line("Boot Type", getStringForBootVolumeType(drive->bootType_));
  }
  line("Heads", drive->heads_);
  line("Sectors Per Track", drive->sectorsPerTrack_);
  line("Cylinders", drive->cylinders_);
  if (adapter->getFeature(featCacheSupport) == 1 && !cache) {
    line("Caching", drive->caching_ ? "Enabled" : "Disabled");
  }
  if (!cache) line("Mount Points", drive->mountPoints_);
  if (drive->attachedLD_ != kNone && cacheAnyCase) {
    line("Associated Logical Device ID", deviceText("%d", static_cast<int>(drive->attachedLD_)));
    line("Quickstow write cache policy",
         getQuickstowWriteCachePolicySettingString(drive->quickstowWriteCachePolicySetting_));
    line("Quickstow write cache preferred setting",
         getQuickstowWriteCachePolicySettingString(drive->quickstowWritePolicyRequested_));
    line("Quickstow write policy status", drive->quickstowWritePolicyStatus_);
  }
  if (sameText(drive->driveType_, "Split Mirror Set Backup")) {
    line("Backup Creation Timestamp", drive->backupCreationTimeStamp_);
  }
  if (!cacheAnyCase) line("LD Acceleration Method", drive->accelerationMethod_);
  if (adapter->getFeature(featBootConnectorSupport) == 1) {
    line("Logical Device On Boot Connector", drive->onBootConnector_ ? "Yes" : "No");
  }
  line("Volume Unique Identifier", drive->volumeUniqueID_);
  if (adapter->getFeature(featEncryptionSupport) == 1 &&
      adapter->isEncryptionCryptoOfficerPasswordConfigured()) {
    line("Plaintext(Non-Encrypted) Logical device", drive->plainTextVolume_ ? "True" : "False");
    if (adapter->getFeature(featSealvaultVolatileKeySupport) == 1) {
      line("Volatile Sealvault Keys", drive->volatileKeysEnabled_ ? "True" : "False");
    }
  }
  if (cache) {
    printSubSectionHeader("Quickstow Statistics");
    line("Read Cache Hits", drive->quickstowReadCacheHits_);
    line("Read Cache Miss (Total)", drive->quickstowReadCacheTotalMiss_);
    line("Read Cache Hit Rate", deviceText("%f percent", drive->quickstowReadCacheHitRate_));
    line("Write Cache Hits", drive->quickstowWriteCacheHits_);
    line("Write Cache Miss (Total)", drive->quickstowWriteCacheHitTotalMiss_);
    line("Write Cache Hit Rate", deviceText("%f percent", drive->quickstowWriteCacheHitRate_));
  }
}

// The member tables of a second-line drive: its own for the striped
// mirror and parity spans, else its array's.
void printVantleMembers(LogicalDrive* drive, Adapter* adapter) {
  const int level = static_cast<int>(drive->getRaidLevel());
  const bool spans = level == 9 || level == 11 || level == 17 || level == 21;
  for (RaidObject* array : sortedDescendants(adapter, "Array")) {
    if (array == nullptr || array->getAddr().getArrayID() != drive->arrayID_) continue;
    printVelkSegmentStatus(spans ? static_cast<RaidObject*>(drive) : array);
  }
}

}  // namespace ld_block
}  // namespace

unsigned long long logicalSpaceMb(const LogicalDrive* drive, unsigned long long blocks) {
  if (!drive->isInstanceOf("VelkBasicLogicalDrive")) return blocks;
  if (drive->getBlockSize() == 512) return blocks >> 11;
  if (drive->getBlockSize() == 4096) return (blocks * 4096) >> 20;
  return blocks;
}

MemberKinds memberKindsOf(const LogicalDrive* drive) {
  bool sas = false, sata = false, hdd = false, ssd = false, smr = false;
  const Adapter* adapter = drive->getAdapter();
  std::vector<RaidObject*> disks;
  if (adapter != nullptr) adapter->getChildren(disks, "HardDrive", true, true);
  const MemberSlots members = memberSlotsOf(drive);
  for (const RaidObject* object : disks) {
    auto* disk = dynamic_cast<const HardDrive*>(object);
    if (disk == nullptr || !holdsChunkOf(disk, members)) continue;
    const int zoned = static_cast<int>(disk->getZonedType());
    if (zoned >= 1 && zoned <= 3) {
      smr = true;
    } else if (disk->nonSpinning_) {
      ssd = true;
    } else {
      hdd = true;
    }
    const int type = static_cast<int>(disk->getInterfaceType());
    if (type == 1 || type == 5 || type == 6) sata = true;
    if (type == 4 || type == 7) sas = true;
  }
  MemberKinds kinds;
  kinds.interfaceText = sas && sata ? "SAS/SATA"
                        : sas       ? "Serial Attached SCSI"
                        : sata      ? "Serial ATA"
                                    : "Not Applicable";
  for (const auto& [present, name] : {std::pair{hdd, "HDD"}, {ssd, "SSD"}, {smr, "SMR HDD"}}) {
    if (!present) continue;
    if (!kinds.mediaText.empty()) kinds.mediaText += "/";
    kinds.mediaText += name;
  }
  if (kinds.mediaText.empty()) kinds.mediaText = "Not Applicable";
  return kinds;
}

namespace {
namespace ld_block {

void printBlock(LogicalDrive* drive, Adapter* adapter) {
  const bool va = adapter->getFeature(featVantleArrayController) == 1;
  const bool velk = isVelkDrive(drive);
  const int level = static_cast<int>(drive->getRaidLevel());
  const int state = static_cast<int>(drive->getState());
  const bool cache = drive->driveType_ == "Cache";
  const bool cacheAnyCase = sameText(drive->driveType_, "Cache");

  CONFIGOUT->printf("Logical Device number %u\n",
                    static_cast<unsigned>(drive->getAddr().getLogicalDriveID()));
  const bool named = !(drive->isInstanceOf("OrlikBasicLogicalDrive") && level == 15);
  if (named) line("Logical Device name", drive->getName());
  if (va && named && !cache) line("Disk Name", drive->driveLetter_);
  line("Block Size of member drives ", blockSizeText(drive->getBlockSize()));
  if (va && drive->arrayID_ != kNone) line("Array", deviceText("%d", static_cast<int>(drive->arrayID_)));
  line("RAID level", getRAIDLevelString(level));
  if (drive->uniqueID_ != 0) {
    char unique[16];
    std::snprintf(unique, sizeof unique, "%08x", static_cast<unsigned>(drive->uniqueID_));
    toUpper(unique);
    line("Unique Identifier", unique);
  }

  // The task query: its answer feeds the status only.
  ProgressCollection progress;
  drive->getProgress(progress);
  const std::vector<Progress> tasks = progress.getCollection();

  if (state != kStateTextOnly || va) line("Status of Logical Device", statusText(drive, tasks, va));
  if (state != kStateTextOnly && cache && va) line("Quickstow state", drive->quickstowState_);
  const char* details = additionalDetails(drive, va);
  if (state != kStateTextOnly && details != nullptr) line("Additional details", details);
  const auto parityStatus = static_cast<int64_t>(drive->parityInitializationStatus_);
  if (va && parityStatus >= 0 && parityStatus <= 3) {
    line("Parity Initialization Status", getParityInitializationStatus(parityStatus));
  }
  if (!va && level == 7) line("Status of RAID 5EE", getRaid5EEState(drive->raid5EEState_));
  if (!va && !isVolumeMode(adapter) && adapter->getFeature(featQS7Supported) != 0 &&
      drive->quickstowWriteCacheSetting_ == 2) {
    const int answer = drive->isQuickstowHasDirtyData().GetAPIReturnCode();
    if (answer == kDirtyData || answer == kCleanData) {
      line("Quickstow Status", answer == kDirtyData ? "Dirty" : "Clean");
    }
  }
  const unsigned long long sizeMb = logicalSpaceMb(drive, drive->getDataSpace());
  line("Size", deviceText("%s MB", u64ToString(sizeMb).c_str()));
  if (!va) printParitySpace(drive, sizeMb);
  const bool mirrorOrVolume = level == 1 || level == 13 || level == 14 || level == 15 ||
                              static_cast<uint64_t>(level) == kNone;
  if (va || !mirrorOrVolume) line("Stripe-unit size", getStripeSize(drive->stripeSize_));
  if (va) line("Full Stripe Size", getStripeSize(static_cast<long>(drive->fullStripeSize_)));
  if (va && drive->attachedLD_ != kNone && cacheAnyCase &&
      adapter->getFeature(featSSDCachingConfigCacheLineSupport) == 1) {
    line("Cache Line Size", deviceText("%u KB", static_cast<unsigned>(drive->cacheLineSize_)));
  }
  if (va) {
    line("Interface Type", interfaceTextVantle(drive));
    line("Device Type", drive->driveType_);
  } else {
    const MemberKinds kinds = memberKindsOf(drive);
    line("Interface Type", kinds.interfaceText);
    line("Device Type", kinds.mediaText);
    printCacheAndQuickstow(drive, adapter);
    const int partition = static_cast<int>(drive->hasPartition_);
    line("Partitioned", partition == 0 ? "No" : partition == 1 ? "Yes" : "Unknown");
    printHotSpares(drive, adapter);
    if (velk) printVelkDetails(drive, adapter);
  }
  if (!velk) printOrlikSegmentStatus(drive);
  if (va) {
    printVantleTail(drive, adapter);
    printVantleMembers(drive, adapter);
  }
}

}  // namespace ld_block
}  // namespace

void printLogicalDrive(LogicalDrive* drive) {
  if (drive == nullptr) return;
  Adapter* adapter = drive->getAdapter();
  if (adapter == nullptr || ld_block::skipped(drive, adapter)) return;
  ld_block::printBlock(drive, adapter);
}

}  // namespace velkor::cli
