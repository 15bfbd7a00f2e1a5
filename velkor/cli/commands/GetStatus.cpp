// GETSTATUS: the background tasks of one controller, logical-drive tasks
// first, then those of its hard drives.
#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/StatusCommand.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/FilterCollection.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Progress.h"

namespace velkor::cli {

namespace {

constexpr unsigned kStatusWidth = 35;
constexpr uint64_t kStatusUnsetId = 0x7FFFFFFF;
constexpr int kTaskNone = 0;
constexpr int kTaskBuildVerify = 4;
constexpr int kTaskRapidParityInit = 19;
constexpr int kStateInProgress = 2;

std::string statusLabel(const char* text) { return fieldLabel(1, text, kStatusWidth); }

bool hasLogicalDrive(const Addr& a) { return a.getLogicalDriveID() != kStatusUnsetId; }


uint64_t logicalLimit(const Adapter* a) {
  if (a->isInstanceOf("VelkAdapter")) {
    const int mode = static_cast<int>(a->getFunctionalMode());
    if (a->getFeature(featSimpleVolumeMode) != 0 && (mode == 4 || mode == 1)) {
      return static_cast<uint64_t>(a->getMaxSimpleVolumes());
    }
    return static_cast<uint64_t>(a->getMaxTopLevelLogicalDrives());
  }
  return static_cast<uint64_t>(a->getLimit(kLimitMaxLogicalDrives)) +
         static_cast<uint64_t>(a->getLimit(kLimitMaxSimpleVolumes));
}

bool isQuickstowObject(const RaidObject* o) {
  return o != nullptr && o->isInstanceOf("LogicalDrive") &&
         static_cast<const LogicalDrive*>(o)->getIsQuickstow();
}

}  // namespace

int GetStatus::loadArguments(char** words, int count, KestlibPlugin*) {
  if (count != 3) return 3;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  return 0;
}

void GetStatus::printTask(KestlibPlugin* lib, const Progress& task) {
  const int type = static_cast<int>(task.getType());
  const Addr& at = task.getDeviceAddr();
  if (type == kTaskNone) return;
  if (type == kTaskBuildVerify && !hasLogicalDrive(at)) return;
  RaidObject* object = findObject(lib, at);
  const bool deviceTask = at.getChannelID() != kStatusUnsetId && at.getDeviceID() != kStatusUnsetId;
  if (!deviceTask) {
    if (hasLogicalDrive(at)) {
      if (isQuickstowObject(object)) {
        std::printf("%s: %s\n", statusLabel("Logical Device").c_str(), "Quickstow");
      } else {
        std::printf("Logical Device Task:\n");
        std::printf("%s: %d\n", statusLabel("Logical Device").c_str(),
                    static_cast<int>(at.getLogicalDriveID()));
      }
    }
  } else {
    std::printf("Physical Device Task:\n");
    std::printf("%s: %d,%d\n", statusLabel("Channel,Device").c_str(),
                static_cast<int>(at.getChannelID()), static_cast<int>(at.getDeviceID()));
  }
  std::printf("%s: %d\n", statusLabel("Task ID").c_str(), static_cast<int>(task.getTaskID()));

  const std::string operation = statusLabel("Current operation");
  if (deviceTask && object != nullptr && object->isInstanceOf("HardDrive") &&
      static_cast<int>(static_cast<HardDrive*>(object)->getErasePattern()) != 0) {
    std::printf("%s: %s(%s)\n", operation.c_str(), getTaskType(type, at),
                getStringForErasePattern(
                    static_cast<long>(static_cast<HardDrive*>(object)->getErasePattern())));
  } else if (type == kTaskRapidParityInit) {
    Addr driveAddr(at.getAdapterID());
    driveAddr.setLogicalDriveID(at.getLogicalDriveID());
    RaidObject* drive = hasLogicalDrive(at) ? findObject(lib, driveAddr) : nullptr;
    const char* text =
        drive != nullptr && drive->isInstanceOf("LogicalDrive")
            ? getParityInitializationType(static_cast<long>(
                  static_cast<LogicalDrive*>(drive)->getParityInitializationType()))
            : getTaskType(type, at);
    std::printf("%s: %s\n", operation.c_str(), text);
  } else {
    std::printf("%s: %s\n", operation.c_str(), getTaskType(type, at));
  }
  std::printf("%s: %s\n", statusLabel("Status").c_str(),
              getTaskState(static_cast<long>(task.getStatus())));
  std::printf("%s: %s\n", statusLabel("Priority").c_str(),
              getTaskPriorityString(static_cast<long>(task.getPriority())));
  if (static_cast<int>(task.getStatus()) == kStateInProgress) {
    std::printf("%s: %d\n", statusLabel("Percentage complete").c_str(),
                static_cast<int>(task.getPercent()));
  }
  std::printf("\n");
  shown_ = true;
}

int GetStatus::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  shown_ = false;
  const uint64_t limit = logicalLimit(adapter);
  const uint64_t controller = static_cast<uint64_t>(adapterNumber_);

  if (adapter->isInstanceOf("VelkAdapter")) {
    ProgressCollection tasks;
    for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
      Addr addr(controller);
      addr.setLogicalDriveID(o->getAddr().getLogicalDriveID());
      returnCodes = lib->getTasks(addr, tasks);
    }
    for (const Progress& task : tasks.getCollection()) {
      RaidObject* object = findObject(lib, task.getDeviceAddr());
      if (object == nullptr) continue;
      if (object->getAddr().getLogicalDriveID() < limit || isQuickstowObject(object)) {
        printTask(lib, task);
      }
    }
    for (RaidObject* o : objectsOf(adapter, "HardDrive")) {
      Addr addr(controller);
      addr.setChannelID(o->getAddr().getChannelID());
      addr.setDeviceID(o->getAddr().getDeviceID());
      returnCodes = lib->getTasks(addr, tasks);
    }
    for (const Progress& task : tasks.getCollection()) {
      if (!hasLogicalDrive(task.getDeviceAddr())) printTask(lib, task);
    }
  } else {
    for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
      auto* drive = static_cast<LogicalDrive*>(o);
      Progress task;
      if (drive->getProgress(task).GetReturnCode() != 0) continue;
      if (task.getLogicalDrive() != drive->getAddr().getLogicalDriveID()) continue;
      if (task.getLogicalDrive() > limit) continue;
      printTask(lib, task);
    }
  }
  if (!shown_) std::printf("%s: %s\n", statusLabel("Current operation").c_str(), "None");
  return 0;
}

}  // namespace velkor::cli
