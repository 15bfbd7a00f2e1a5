#include "velkor/backend/system/ChunkCalculation.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/Addr.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint64_t kSmallestTarget = 40960;  // sectors; a size of 0 passes
constexpr uint64_t kStripeBytesLimit = 8388608;
constexpr uint64_t kMaxEnclosure = 31;

struct Raid6Row {
  uint64_t drives, p1, p2;
};

// Levels 16 and 17: the firmware's own geometry up to 16 drives; the rows
// of 17 to 32 drives exist without parameters.
constexpr std::array<Raid6Row, 13> kRaid6Rows = {{{4, 4, 4},
                                                  {5, 5, 5},
                                                  {6, 6, 12},
                                                  {7, 7, 14},
                                                  {8, 8, 24},
                                                  {9, 9, 27},
                                                  {10, 10, 40},
                                                  {11, 11, 44},
                                                  {12, 12, 60},
                                                  {13, 13, 65},
                                                  {14, 14, 70},
                                                  {15, 15, 90},
                                                  {16, 16, 112}}};

std::optional<Raid6Row> raid6Row(uint64_t drives, EnumRaidLevel level) {
  if (level == RAID_6 || level == RAID_60) {
    for (const Raid6Row& r : kRaid6Rows) {
      if (r.drives == drives) return r;
    }
    if (drives >= 17 && drives <= 32) return Raid6Row{drives, 0, 0};
    return std::nullopt;
  }
  if (level == RAID_6_REED_SOLOMON || level == RAID_60_REED_SOLOMON) {
    if (drives >= 4 && drives <= 32) return Raid6Row{drives, 2, drives - 2};
  }
  return std::nullopt;
}

uint64_t ceilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// The controller's hard drive on channel and device, or null.
HardDrive* driveOf(Adapter* controller, uint64_t channel, uint64_t device) {
  Addr addr(controller->getAddr().getAdapterID());
  addr.setChannelID(channel);
  addr.setDeviceID(device);
  RaidObject* o = controller->getChild(addr, true);
  return o != nullptr && o->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(o) : nullptr;
}

constexpr int kStateFailed = 2;
constexpr int kStateHotSpare = 4;
constexpr int kStatePartitioned = 6;
constexpr uint64_t kMegabyteSectors = 2048;

}  // namespace

bool VelkChunkCalculation::sizeInSectors(uint64_t userSize, int unit, int blockSize) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::sizeInSectors()");
  const bool native4k = blockSize == 4096;
  switch (unit) {
    case 0:
      targetSize = native4k ? userSize * 2048 : (userSize + 10) * 2048;
      return true;
    case 1:
      targetSize = userSize * 2097152ull + (native4k ? 0 : 20480);
      return true;
    case 2:
      targetSize = userSize * 2147483648ull + (native4k ? 0 : 20480);
      return true;
    default:
      return false;
  }
}

unsigned VelkChunkCalculation::getMinimumDriveCount(EnumRaidLevel level) {
  static constexpr unsigned kMinimum[] = {2, 2, 3, 3, 3, 3, 4, 4, 2, 4, 6, 6, 2, 2, 2, 1, 4, 8, 4, 8};
  const auto index = static_cast<int64_t>(level);
  return index >= 0 && index < 20 ? kMinimum[index] : 2;
}

void VelkChunkCalculation::get_raid6_params(uint64_t* drives, uint64_t* p1, uint64_t* p2, uint64_t driveCount,
                                            EnumRaidLevel level) {
  const std::optional<Raid6Row> row = raid6Row(driveCount, level);
  if (!row) return;
  *drives = row->drives;
  *p1 = row->p1;
  *p2 = row->p2;
}

int VelkChunkCalculation::check_raid6_limits(uint64_t driveCount, int stripeKb, EnumRaidLevel level) {
  const std::optional<Raid6Row> row = raid6Row(driveCount, level);
  if (!row) return 1;
  const uint64_t stripe = stripeKb > 0 ? static_cast<uint64_t>(stripeKb) : 0;
  return stripe * 1024 * (row->p1 + row->p2) > kStripeBytesLimit ? 5 : 0;
}

int VelkChunkCalculation::set_raid6_chunksize(uint64_t target, uint64_t* chunk, uint64_t driveCount,
                                              EnumRaidLevel level) {
  const std::optional<Raid6Row> row = raid6Row(driveCount, level);
  if (!row || row->p2 == 0 || driveCount == 0) return 1;
  *chunk = (target / row->p2) * (row->p1 + row->p2) / driveCount;
  return 0;
}

bool VelkChunkCalculation::calculateChunkSize() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::calculateChunkSize()");
  const uint64_t s = targetSize;
  const uint64_t n = driveCount;
  if ((s >= 1 && s < kSmallestTarget) || static_cast<int64_t>(raidLevel) < 0 || raidLevel > 19 ||
      n < getMinimumDriveCount(raidLevel)) {
    return false;
  }
  // Spanned levels: the leg count must divide the members; the level is
  // marked spanned from then on, also when a leg then has too few drives.
  auto legs = [&](uint64_t leastPerLeg) -> bool {
    if (legCount < 2 || n % static_cast<uint64_t>(legCount) != 0) return false;
    spannedLevel = true;
    return n / static_cast<uint64_t>(legCount) >= leastPerLeg;
  };
  switch (raidLevel) {
    case RAID_0:
      chunkSize = ceilDiv(s, n);
      return true;
    case RAID_1:
    case RAID_SPANNED_VOLUME:
    case RAID_SIMPLE_VOLUME:
      chunkSize = s;
      return true;
    case RAID_1E:
      chunkSize = ceilDiv(s, n) * 2;
      return true;
    case RAID_5:
      chunkSize = ceilDiv(s, n - 1);
      return true;
    case RAID_5EE:
      chunkSize = ceilDiv(s, n - 2);
      return true;
    case RAID_10:
      if (n % 2 != 0) return false;
      spannedLevel = true;
      chunkSize = ceilDiv(s, n) * 2;
      return true;
    case RAID_50:
      if (!legs(3)) return false;
      chunkSize = ceilDiv(s, n - static_cast<uint64_t>(legCount));
      return true;
    case RAID_6:
    case RAID_6_REED_SOLOMON:
      chunkSize = ceilDiv(s, n - 2);
      if (check_raid6_limits(n, stripeSize, raidLevel) == 0) set_raid6_chunksize(s, &chunkSize, n, raidLevel);
      return true;
    case RAID_60:
    case RAID_60_REED_SOLOMON: {
      if (!legs(4)) return false;
      const uint64_t perLeg = n / static_cast<uint64_t>(legCount);
      const EnumRaidLevel geometry = raidLevel == RAID_60 ? RAID_6 : RAID_6_REED_SOLOMON;
      if (check_raid6_limits(perLeg, stripeSize, geometry) == 0 &&
          set_raid6_chunksize(s, &chunkSize, perLeg, geometry) == 0) {
        chunkSize /= static_cast<uint64_t>(legCount);
      }
      return true;
    }
    default:
      return false;
  }
}

void VelkChunkCalculation::alignChunkSizeWithStripeSize() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::alignChunkSizeWithStripeSize()");
  const uint64_t unit = stripeSize < 64 ? 128 : 2 * static_cast<uint64_t>(stripeSize);
  chunkSize = ceilDiv(chunkSize, unit) * unit;
}

int VelkChunkCalculation::setSpannedArrays() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::setSpannedArrays()");
  if (raidLevel == RAID_10) {
    legCount = driveCount > 5 ? static_cast<int>(driveCount / 2) : 2;
  } else if (legCount <= 0) {
    return 0;
  }
  const uint64_t perLeg = driveCount / static_cast<uint64_t>(legCount);
  size_t piece = 0;
  for (int group = 0; group < legCount; ++group) {
    for (uint64_t k = 0; k < perLeg; ++k, ++piece) {
      if (piece >= newSpec.chunks.size()) return -30;
      newSpec.chunks[piece].group = static_cast<uint64_t>(group);
    }
  }
  return 0;
}

void VelkChunkCalculation::configEnclRedundancy(const EnclosureOf& enclosureOf) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::configEnclRedundancy()");
  const size_t n = std::min<size_t>(driveCount, newSpec.chunks.size());
  std::array<uint64_t, kMaxEnclosure + 1> perEnclosure{};
  for (size_t i = 0; i < n; ++i) {
    const std::optional<uint64_t> e = enclosureOf(newSpec.chunks[i].channelID, newSpec.chunks[i].deviceID);
    if (!e) continue;
    if (*e > kMaxEnclosure) return;
    ++perEnclosure[*e];
  }
  uint64_t enclosures = 0, each = 0;
  for (uint64_t count : perEnclosure) {
    if (count == 0) continue;
    if (enclosures != 0 && count != each) return;  // not spread evenly
    each = count;
    ++enclosures;
  }
  // No member in a known enclosure: there are no legs to spread.
  if (enclosures == 0) return;
  const uint64_t legs = driveCount / enclosures;
  if (!legCountFixed) {
    legCount = static_cast<int>(legs);
  } else if (legs != static_cast<uint64_t>(legCount)) {
    return;
  }
  const bool redundant = (raidLevel == RAID_10 && enclosures == 2) || (raidLevel == RAID_50 && enclosures > 2) ||
                         ((raidLevel == RAID_60 || raidLevel == RAID_60_REED_SOLOMON) && enclosures > 3);
  if (!redundant) return;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<uint64_t> e = enclosureOf(newSpec.chunks[i].channelID, newSpec.chunks[i].deviceID);
    if (!e || *e > kMaxEnclosure) {
      setSpannedArrays();
      return;
    }
    newSpec.chunks[i].group = --perEnclosure[*e];
  }
}

void VelkChunkCalculation::configEnclRedundancy(Adapter* controller) {
  if (controller == nullptr) return;
  configEnclRedundancy([&](uint64_t channel, uint64_t device) -> std::optional<uint64_t> {
    HardDrive* drive = driveOf(controller, channel, device);
    if (drive == nullptr) return std::nullopt;
    return drive->getEnclosureID();
  });
}

int VelkChunkCalculation::initHDFreeSpace(Adapter* controller) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::initHDFreeSpace()");
  if (controller == nullptr) return 4;
  for (const ChunkSpec& piece : newSpec.chunks) {
    HardDrive* drive = driveOf(controller, piece.channelID, piece.deviceID);
    if (drive == nullptr) return 4;
    const int state = static_cast<int>(drive->getState());
    if (state == kStateFailed || state == kStateHotSpare || state == kStatePartitioned ||
        drive->getTaskInProgress()) {
      return 4;
    }
    drive->InitFreeSpace(0);
  }
  return 0;
}

uint64_t VelkChunkCalculation::findMaxChunk(HardDrive* drive, ChunkSpec& piece) {
  piece.start = drive->getFreeSpace().BigFreeStartSector();
  return drive->getFreeSpace().BigFreeNumSectors();
}

uint64_t VelkChunkCalculation::findChunk(HardDrive* drive, ChunkSpec& piece, uint64_t size) {
  if (size == 0) return findMaxChunk(drive, piece);
  uint64_t start = 0, count = size;
  drive->getFreeSpace().FindAdequate(start, count);
  piece.start = count != 0 ? start : 0;
  return count;
}

int VelkChunkCalculation::findJBODPromoteChunkSpace(Adapter* controller, uint64_t) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::findJBODPromoteChunkSpace()");
  if (controller == nullptr || newSpec.chunks.size() != 1) return 4;
  HardDrive* drive = driveOf(controller, newSpec.chunks[0].channelID, newSpec.chunks[0].deviceID);
  if (drive == nullptr) return 4;
  const uint64_t channel = newSpec.chunks[0].channelID;
  const uint64_t device = newSpec.chunks[0].deviceID;
  const std::string name = newSpec.getName();
  newSpec.reset(newSpec.raidLevel, static_cast<EnumStripeSize>(stripeSize), name.c_str());
  const FreeSpaceVector& free = drive->getFreeSpace();
  newSpec.addChunk(channel, device, free.BigFreeStartSector(),
                   free.BigFreeNumSectors() / kMegabyteSectors * kMegabyteSectors, 0,
                   static_cast<EnumChunkType>(0), 0x7FFFFFFF);
  return 0;
}

bool VelkChunkCalculation::containsHardDrive(LogicalDrive* logical, HardDrive* drive) {
  if (logical == nullptr || drive == nullptr) return false;
  std::vector<HardDrive*> drives;
  logical->getHardDrives(drives);
  const uint64_t device = drive->getAddr().getDeviceID();
  return std::any_of(drives.begin(), drives.end(),
                     [&](HardDrive* d) { return d != nullptr && d->getAddr().getDeviceID() == device; });
}

bool VelkChunkCalculation::isMemberOfLogicalDrive(Adapter* controller, HardDrive* drive) {
  if (controller == nullptr) return false;
  std::vector<RaidObject*> logicals;
  controller->getChildren(logicals, "LogicalDrive", true, true);
  for (RaidObject* o : logicals) {
    if (containsHardDrive(static_cast<LogicalDrive*>(o), drive)) return true;
  }
  return false;
}
