#include "velkor/cli/display/LogicalDriveTexts.h"

#include <vector>

#include "velkor/model/Adapter.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {

namespace {

constexpr uint64_t kNoId = 0x7FFFFFFF;

// The member-disk answer for drives whose controller does not keep a write
// cache mode of its own: null when the chunks do not decide it.
const char* writeCacheFromMembers(const LogicalDrive* drive) {
  Adapter* adapter = drive->getAdapter();
  if (adapter == nullptr) return nullptr;
  std::vector<RaidObject*> chunks;
  drive->getChildren(chunks, "Chunk", true, true);
  for (RaidObject* object : chunks) {
    if (object == nullptr) continue;
    const Addr& where = object->getAddr();
    if (where.getDeviceID() == kNoId) continue;
    auto* disk = dynamic_cast<HardDrive*>(adapter->getObject(
        where.getAdapterID(), kNoId, kNoId, where.getChannelID(), where.getDeviceID()));
    if (disk == nullptr) continue;
    if (!disk->writeCacheEnableSupported_) return "Not Supported";
    switch (static_cast<int>(disk->getWriteCacheEnable())) {
      case 1:
        return "Disabled";
      case 2:
      case 3:
      case 4:
        return "Not Supported";
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

const char* getWriteCacheMode(const LogicalDrive* drive) {
  int mode = static_cast<int>(drive->writeCacheMode_);
  if (mode != 0) return mode == 2 || mode == 3 ? "On" : "Off";
  if (!drive->isInstanceOf("OrlikBasicLogicalDrive")) return "Not Supported";
  const char* fromMembers = writeCacheFromMembers(drive);
  return fromMembers != nullptr ? fromMembers : "Enabled";
}

const char* getWriteCacheSetting(const LogicalDrive* drive) {
  switch (static_cast<int>(drive->writeCacheSetting_)) {
    case 2:
      return "Enabled";
    case 3:
      return "On when protected by battery/QVD";
    case 0:
      return "Not Supported";
    default:
      return "Disabled";
  }
}

const char* getReadCacheMode(const LogicalDrive* drive) {
  int mode = static_cast<int>(drive->readCacheMode_);
  if (mode == 0) return "Not Supported";
  return mode == 2 || mode == 3 ? "On" : "Off";
}

const char* getReadCacheSetting(const LogicalDrive* drive) {
  int setting = static_cast<int>(drive->readCacheSetting_);
  if (setting == 0) return "Not Supported";
  return setting == 2 || setting == 3 ? "Enabled" : "Disabled";
}

const char* getInterfaceTypeString(const LogicalDrive* drive) {
  switch (drive->getInterfaceType()) {
    case 0:
      return "SATA";
    case 1:
      return "SAS";
    case 2:
      return "SAS/SATA";
    default:
      return "Unknown";
  }
}

bool hasFaultTolerance(int raidLevel, unsigned long long paritySpace) {
  switch (raidLevel) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 19:
      return true;
    case 14:
      return paritySpace != 0;
    default:
      return false;
  }
}

const char* getPMStateDisplayString(const LogicalDrive* drive, int state) {
  static const char* const kStates[] = {"Active", "Standby", "Powered Off", "Verifying",
                                        "Stay Awake"};
  if (state >= 1 && state <= 5) return kStates[state - 1];
  std::vector<HardDrive*> members;
  drive->getHardDrives(members);
  bool standby = false;
  for (const HardDrive* member : members) {
    if (member == nullptr) continue;
    if (member->pmState_ == 1) return "Active";
    if (member->pmState_ == 2) standby = true;
  }
  return standby ? "Standby" : "Powered Off";
}

}  // namespace velkor::cli
