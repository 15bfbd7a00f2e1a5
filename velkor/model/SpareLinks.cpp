#include "velkor/model/SpareLinks.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "velkor/model/Adapter.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

void linkDedicatedSpare(HardDrive& drive, LogicalDrive& ld) {
  for (LogicalDrive* a : drive.assignedLogicals_)
    if (a->getAddr2().IsEqual2(ld.getAddr2())) return;
  drive.assignedLogicals_.push_back(&ld);
  ld.appendAssignedSpare(&drive);
  if (drive.state_ != PHYSICAL_DEVICE_FAILED && drive.state_ != PHYSICAL_DEVICE_REBUILDING &&
      drive.state_ != PHYSICAL_DEVICE_PARTITIONED)
    drive.state_ = PHYSICAL_DEVICE_HOT_SPARE;
  drive.spareType_ = SPARE_DEDICATED;
  // The spare chunks start after the reserved area; a drive smaller than
  // that gets empty ones rather than a size that wraps around.
  const uint64_t start = 128;
  const uint64_t count = drive.size_ > start ? drive.size_ - start : 0;
  auto spareChunk = [&] {
    return new Chunk(&drive, &ld, start, count, static_cast<EnumChunkType>(3), 0,
                     static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF);
  };
  // A configuration read back already carries the spare chunks: they are
  // linked, not made twice.
  auto hasSpareChunk = [&](const RaidObject* parent) {
    for (const RaidObject* c : parent->childList()) {
      if (!c->isInstanceOf("Chunk")) continue;
      auto* chunk = static_cast<const Chunk*>(c);
      if (chunk->getAddr().getChunkID() == start &&
          (chunk->getConsumer() == &ld || chunk->getConsumer() == nullptr) &&
          chunk->getAddr().getChannelID() == drive.getAddr().getChannelID() &&
          chunk->getAddr().getDeviceID() == drive.getAddr().getDeviceID())
        return true;
    }
    return false;
  };
  if (!hasSpareChunk(&drive)) drive.addChild(spareChunk());
  if (!hasSpareChunk(&ld)) ld.addChild(spareChunk());
  drive.spareList_.push_back(static_cast<int32_t>(ld.getAddr().getLogicalDriveID()));
}

void linkSparesOfController(Adapter& adapter) {
  std::vector<RaidObject*> drives;
  adapter.getChildren(drives, "HardDrive", true, true);
  std::vector<LogicalDrive*> logicals;
  for (RaidObject* c : adapter.childList())
    if (c->isInstanceOf("LogicalDrive")) logicals.push_back(static_cast<LogicalDrive*>(c));
  for (RaidObject* o : drives) {
    auto* drive = static_cast<HardDrive*>(o);
    if (drive->getSpareType() != SPARE_DEDICATED) {
      if (drive->secondLine()) continue;
      // Saved ids of a first-family drive that is no dedicated spare: kept
      // as placeholders for a replay to match.
      for (int64_t id : drive->assignedToIds_) {
        drive->placeholderLogicals_.push_back(std::make_unique<LogicalDrive>(
            nullptr, nullptr, static_cast<unsigned long>(id),
            static_cast<EnumLogicalDeviceState>(0), static_cast<EnumRaidLevel>(0x7FFFFFFF), 0, 0,
            false, static_cast<EnumLogicalDriveCacheMode>(0), false, false));
        drive->assignedLogicals_.push_back(drive->placeholderLogicals_.back().get());
      }
      continue;
    }
    // The ids the saved drive names; the drive records each volume again.
    std::vector<int32_t> ids = drive->spareList_;
    drive->spareList_.clear();
    drive->clearAssignedLogicals();
    for (int32_t id : ids)
      for (LogicalDrive* ld : logicals)
        if (ld->getAddr().getLogicalDriveID() == static_cast<uint64_t>(id))
          linkDedicatedSpare(*drive, *ld);
  }
}
