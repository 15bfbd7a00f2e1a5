#include "velkor/cli/display/HotSpareCoverage.h"

#include <cstdio>
#include <memory>

#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {

namespace {
namespace spare_coverage {

constexpr uint64_t kNone = 0x7FFFFFFF;

uint64_t channelOf(const HardDrive* disk) {
  const Channel* channel = disk->getChannel();
  return channel != nullptr ? channel->getAddr().getChannelID() : disk->getAddr().getChannelID();
}

}  // namespace spare_coverage
}  // namespace

MemberSlots memberSlotsOf(const LogicalDrive* drive) {
  MemberSlots members;
  std::vector<RaidObject*> chunks;
  drive->getChildren(chunks, "Chunk", true, true);
  for (RaidObject* child : chunks) {
    auto* chunk = dynamic_cast<const Chunk*>(child);
    if (chunk == nullptr || chunk->getGroupPosition() == spare_coverage::kNone) continue;
    members.emplace(chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
  }
  return members;
}

bool holdsChunkOf(const HardDrive* disk, const MemberSlots& members) {
  return members.count({disk->getAddr().getChannelID(), disk->getAddr().getDeviceID()}) != 0;
}

HotSpareCoverage findHotSpares(const LogicalDrive* drive, bool solidStateOnly) {
  HotSpareCoverage coverage;
  const Adapter* adapter = drive->getAdapter();
  if (adapter == nullptr) return coverage;
  std::vector<RaidObject*> disks;
  adapter->getChildren(disks, "HardDrive", true, true);
  const int number = static_cast<int>(drive->getAddr().getLogicalDriveID());
  const Chunk* smallest = drive->getSmallestChunk();
  const uint64_t needed = smallest != nullptr ? smallest->getNumSector() : 0;
  const MemberSlots members = memberSlotsOf(drive);
  for (RaidObject* object : disks) {
    auto* disk = dynamic_cast<const HardDrive*>(object);
    if (disk == nullptr) continue;
    const int spareType = static_cast<int>(disk->getSpareType());
    if (static_cast<int>(disk->getState()) != 4 && spareType == 0) continue;
    if (solidStateOnly && !disk->nonSpinning_) continue;
    if (holdsChunkOf(disk, members)) continue;
    switch (spareType) {
      case 1: {
        std::unique_ptr<Chunk> hole = disk->getLargestHole();
        if (disk->getBlockSize() == drive->getBlockSize() && hole != nullptr &&
            hole->getNumSector() >= needed) {
          coverage.covered = true;
          coverage.global.push_back(disk);
        }
        break;
      }
      case 2:
        for (int32_t id : disk->getSpareList()) {
          if (id != number) continue;
          coverage.covered = true;
          coverage.dedicated.push_back(disk);
        }
        break;
      case 0:
        if (disk->getSize() >= drive->getDataSpace()) {
          coverage.covered = true;
          coverage.global.push_back(disk);
        }
        break;
      default:
        break;
    }
  }
  return coverage;
}

void printSpareLines(const char* label, const std::vector<const HardDrive*>& spares) {
  for (const HardDrive* disk : spares) {
    char value[48];
    std::snprintf(value, sizeof value, "%d,%d", static_cast<int>(spare_coverage::channelOf(disk)),
                  static_cast<int>(static_cast<uint16_t>(disk->getAddr().getDeviceID())));
    printProperty(label, value);
  }
}

}  // namespace velkor::cli
