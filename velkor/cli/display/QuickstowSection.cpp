#include "velkor/cli/display/QuickstowSection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/HotSpareCoverage.h"
#include "velkor/cli/display/LogicalDriveSection.h"
#include "velkor/cli/display/LogicalDriveTexts.h"
#include "velkor/cli/display/MemberList.h"
#include "velkor/cli/display/PowerSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/Progress.h"

namespace velkor::cli {

namespace {
namespace quickstow_block {

constexpr int kStateSystem = 5;
constexpr int kTaskCoherencyCheck = 17;
constexpr int kTaskInProgress = 2;
constexpr uint64_t kNoLevel = 0x7FFFFFFF;

void line(const char* label, const std::string& value) { printProperty(label, value); }

const char* writeCacheStatus(const LogicalDrive* drive) {
  if (drive->quickstowWriteCacheSetting_ == 2) return "On";
  if (drive->quickstowWCProtected_ == 2) return "Protected";
  if (drive->quickstowWCNoBattery_ == 2) return "Disabled (No Battery Protection)";
  if (drive->quickstowWCNonRedundant_ == 2) return "Off (Non Redundant Quickstow Container)";
  return "Off";
}

void printPowerManagement(const LogicalDrive* drive) {
  line("Power settings", drive->pmEnabled_ ? "Enabled" : "Disabled");
  if (!drive->pmEnabled_) return;
  char span[32];
  timeString(static_cast<unsigned long>(drive->pmStandbyTimer_), span);
  line("Slow down after(Minutes)", span);
  timeString(static_cast<unsigned long>(drive->pmOffTimer_), span);
  line("Power off after(Minutes)", span);
  timeString(static_cast<unsigned long>(drive->pmVerifyTimer_), span);
  line("Verify after(Hours)", span);
  line("Power State", getPMStateDisplayString(drive, static_cast<int>(drive->pmState_)));
}

void printBlock(LogicalDrive* drive) {
  const Adapter* adapter = drive->getAdapter();
  const int level = static_cast<int>(drive->getRaidLevel());
  const bool velk = drive->isInstanceOf("VelkBasicLogicalDrive");
  CONFIGOUT->printf("Quickstow device number %u\n",
                    static_cast<unsigned>(drive->getAddr().getLogicalDriveID()));
  if (!(drive->isInstanceOf("OrlikBasicLogicalDrive") && level == 15)) {
    line("Quickstow device name", drive->getName());
  }
  const uint64_t block = drive->getBlockSize();
  line("Block Size of member drives ", block == 512    ? "512 Bytes"
                                       : block == 4096 ? "4K Bytes"
                                                       : "Unknown");
  line("Quickstow Dirty Status",
       adapter != nullptr && adapter->IsQuickstowDirty() ? "Dirty" : "Clean");
  if (ORYX_DEBUG != 0 && drive->getArray() != nullptr) {
    line("Array", deviceText("%d", static_cast<int>(drive->getArray()->getAddr().getArrayID())));
  }
  line("RAID level", getRAIDLevelString(level));
  line("Background Coherency Check", getCoherencyCheckStatus(drive));
  line("Status of Quickstow",
       getLogicalState(static_cast<long>(drive->getState()), static_cast<long>(drive->subState_)));
  // Converted by block size like any logical drive: a cache of 4K blocks
  // holds eight times as many bytes per block.
  line("Size", deviceText("%s MB", u64ToString(logicalSpaceMb(drive, drive->getDataSpace())).c_str()));
  if (drive->createdWithNoInit_) {
    line("Additional details", "Quick initialized");
  } else if (drive->createdWithNoBuild_) {
    line("Additional details", "Created without initialization");
  } else if (level != 0 && level != 15) {
    line("Additional details", "Initialized with Build/Clear");
  }
  if (level != 1 && level != 13 && level != 14 && level != 15 &&
      static_cast<uint64_t>(level) != kNoLevel) {
    line("Stripe-unit size", deviceText("%u KB", static_cast<unsigned>(drive->stripeSize_)));
  }
  line("Quickstow read cache status", "On");
  line("Quickstow write cache status", writeCacheStatus(drive));
  const HotSpareCoverage coverage = findHotSpares(drive, true);
  const bool tolerant = hasFaultTolerance(level, drive->paritySpace_);
  line("Protected by Hot-Spare", tolerant && coverage.covered ? "Yes" : "No");
  printSpareLines("Dedicated Hot-Spare", coverage.dedicated);
  printSpareLines("Global Hot-Spare", coverage.global);
  if (velk) {
    line("Failed stripes", drive->badBlockCount_ >= 1 ? "Yes" : "No");
    if (ORYX_DEBUG != 0) line("Failed stripe count", deviceText("%d", drive->badBlockCount_));
    if (adapter != nullptr && adapter->getFeature(featQS7PowerManagement) != 0) {
      printPowerManagement(drive);
    }
    printVelkSegmentStatus(drive);
  } else {
    printOrlikSegmentStatus(drive);
  }
}

// The controller's cache drives, lowest number first.
LogicalDrive* firstCacheDrive(Adapter* adapter) {
  for (RaidObject* object : sortedDescendants(adapter, "LogicalDrive")) {
    auto* drive = dynamic_cast<LogicalDrive*>(object);
    if (drive != nullptr && drive->isQuickstow_) return drive;
  }
  return nullptr;
}

}  // namespace quickstow_block
}  // namespace

void printQuickstow(LogicalDrive* drive) {
  if (drive == nullptr || static_cast<int>(drive->getState()) == quickstow_block::kStateSystem) {
    return;
  }
  quickstow_block::printBlock(drive);
}

LogicalDrive* GetQuickstow(Adapter* adapter) {
  return adapter != nullptr ? quickstow_block::firstCacheDrive(adapter) : nullptr;
}

unsigned int QuickstowWBCValidation(Adapter* adapter) {
  if (adapter == nullptr) return 0;
  if (adapter->getFeature(featQS7Supported) <= 0) return 4;
  // A cache drive numbered 0 is a cache drive like any other.
  const LogicalDrive* drive = quickstow_block::firstCacheDrive(adapter);
  if (drive == nullptr) return 0;
  switch (static_cast<int>(drive->getRaidLevel())) {
    case 1:
    case 2:
    case 5:
      return static_cast<int>(drive->getState()) == 2 && static_cast<int>(drive->subState_) != 7
                 ? 1
                 : 2;
    default:
      return 3;
  }
}

const char* getCoherencyCheckStatus(LogicalDrive* drive) {
  if (drive == nullptr || drive->getAdapter() == nullptr) return "Unknown";
  if (drive->getAdapter()->isQuickstowBgCheckEnabled()) return "Active always";
  ProgressCollection tasks;
  if (drive->getProgress(tasks) != Ret(0)) return "Unknown";
  const std::vector<Progress> list = tasks.getCollection();
  if (!list.empty() &&
      static_cast<int>(list.front().getType()) == quickstow_block::kTaskCoherencyCheck &&
      static_cast<int>(list.front().getStatus()) == quickstow_block::kTaskInProgress) {
    return "Active once";
  }
  return "Inactive";
}

}  // namespace velkor::cli
