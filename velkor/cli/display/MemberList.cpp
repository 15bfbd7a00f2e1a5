#include "velkor/cli/display/MemberList.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {

namespace {

constexpr uint64_t kNoMemberId = 0x7FFFFFFF;
// Each entry of a list keeps at most this many characters.
constexpr size_t kMemberEntryWidth = 10;

// A channel,device pair; the device number is the low 16 bits.
std::string memberPair(const char* format, uint64_t channel, uint64_t device) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<int>(channel),
                static_cast<int>(static_cast<uint16_t>(device)));
  return text;
}

void appendEntry(std::string& list, const std::string& entry) {
  list.append(entry, 0, kMemberEntryWidth);
}

bool isMirrorLevel(int level) { return level == 1 || level == 13 || level == 15; }

}  // namespace

void printOrlikSegmentStatus(const LogicalDrive* drive) {
  Adapter* adapter = drive->getAdapter();
  if (adapter == nullptr) return;
  std::vector<RaidObject*> chunks;
  drive->getChildren(chunks, "Chunk", true, false);

  // The lists grow as needed: a wide RAID 50/60 volume has far more members
  // than a fixed line buffer holds.
  std::string members, dedicated, failed;
  bool anyFailed = false;
  for (RaidObject* object : chunks) {
    auto* chunk = dynamic_cast<Chunk*>(object);
    if (chunk == nullptr) continue;
    const Addr& where = chunk->getAddr();
    if (where.getDeviceID() == kNoMemberId) continue;
    auto* disk = dynamic_cast<HardDrive*>(
        adapter->getObject(adapter->getAddr().getAdapterID(), kNoMemberId, kNoMemberId,
                           where.getChannelID(), where.getDeviceID()));
    if (disk == nullptr) continue;
    std::string failedEntry, memberEntry, dedicatedEntry;
    if (static_cast<int>(chunk->getChunkState()) == 2) {
      failedEntry = memberPair("%d,%d ", where.getChannelID(), where.getDeviceID());
      anyFailed = true;
    }
    uint64_t channel = disk->getChannel() != nullptr ? disk->getChannel()->getAddr().getChannelID()
                                                     : disk->getAddr().getChannelID();
    uint64_t device = disk->getAddr().getDeviceID();
    int state = static_cast<int>(disk->getState());
    int spareType = static_cast<int>(disk->getSpareType());
    if (state == 2) {
      memberEntry = "DDD ";
    } else if (state == 4 && spareType == 2) {
      memberEntry = "DHS ";
      dedicatedEntry = memberPair("%d,%d ", channel, device);
    } else if (state == 4 && spareType == 3) {
      memberEntry = memberPair("SHS(%d,%d) ", channel, device);
    } else if (state == 4) {
      memberEntry = memberPair("HSP(%d,%d) ", channel, device);
    } else {
      memberEntry = memberPair("%d,%d ", channel, device);
    }
    appendEntry(failed, failedEntry);
    appendEntry(members, memberEntry);
    appendEntry(dedicated, dedicatedEntry);
  }

  int level = static_cast<int>(drive->getRaidLevel());
  if (level == 14) {
    printProperty("Number of segments",
                  std::to_string(static_cast<unsigned>(drive->getNumHardDriveChunks())));
    printProperty("Drive(s) (Channel,Device)", members);
    CONFIGOUT->write("\n");
    return;
  }
  printProperty("Number of segments", std::to_string(static_cast<int>(chunks.size())));
  printProperty(
      isMirrorLevel(level) ? "Drive(s) (Channel,Device)" : "Stripe order (Channel,Device)",
      members);
  if (!dedicated.empty()) printProperty("Dedicated Hot-Spare", dedicated);
  if (drive->isInstanceOf("VelkBasicLogicalDrive")) {
    printProperty("Failed segments", anyFailed ? failed : std::string("No"));
  }
  CONFIGOUT->write("\n");
}

}  // namespace velkor::cli
