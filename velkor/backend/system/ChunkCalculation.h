// The arithmetic of re-creating a saved logical drive on a first-family
// controller: its size in sectors, the piece (chunk) each member drive
// gives for the RAID level, the RAID 6 geometry limits, the rounding to
// the stripe and the grouping of the members into legs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "velkor/support/Enums.h"
#include "velkor/support/LogicalDriveSpec.h"

class Adapter;
class HardDrive;
class LogicalDrive;

class VelkChunkCalculation {
 public:
  // The enclosure number of the drive on channel and device, or nothing
  // when the controller has no such drive.
  using EnclosureOf = std::function<std::optional<uint64_t>(uint64_t channel, uint64_t device)>;

  // targetSize from a user size in unit 0 (MB), 1 (GB) or 2 (TB); false for
  // any other unit. Blocks of other than 4096 bytes get a 10 MB allowance.
  bool sizeInSectors(uint64_t userSize, int unit, int blockSize);
  static unsigned getMinimumDriveCount(EnumRaidLevel level);
  // chunkSize for raidLevel over driveCount members (legCount legs for the
  // spanned levels); false when the level's rule refuses the members.
  bool calculateChunkSize();
  // The row of the level's RAID 6 geometry table for the drive count, into
  // the three outputs; without one they stay as they were.
  static void get_raid6_params(uint64_t* drives, uint64_t* p1, uint64_t* p2, uint64_t driveCount,
                               EnumRaidLevel level);
  // 0 acceptable, 1 no row for the drive count, 5 the stripe is too large.
  static int check_raid6_limits(uint64_t driveCount, int stripeKb, EnumRaidLevel level);
  // 0 with chunk set, 1 (chunk unchanged) without a usable row.
  static int set_raid6_chunksize(uint64_t target, uint64_t* chunk, uint64_t driveCount, EnumRaidLevel level);
  void alignChunkSizeWithStripeSize();
  // Groups the pieces of newSpec into legCount legs in piece order; -30
  // when newSpec has too few pieces.
  int setSpannedArrays();
  // Groups the pieces so that every leg holds one drive of each enclosure,
  // when the members are spread evenly over enough enclosures; otherwise
  // nothing changes (members in no known enclosure included).
  void configEnclRedundancy(const EnclosureOf& enclosureOf);
  void configEnclRedundancy(Adapter* controller);
  // Rebuilds the free space of every member drive; 4 at the first member
  // that is missing, failed, a hot spare, partitioned or busy with a task.
  int initHDFreeSpace(Adapter* controller);
  // The length of the drive's largest free extent; its start goes into
  // the piece.
  static uint64_t findMaxChunk(HardDrive* drive, ChunkSpec& piece);
  // The length of the smallest free extent of at least size sectors (size 0:
  // the largest); its start goes into the piece. 0 (start 0) without one.
  static uint64_t findChunk(HardDrive* drive, ChunkSpec& piece, uint64_t size);
  // Turns the one member of newSpec into a piece over its drive's largest
  // free extent, in whole megabytes; 4 when newSpec does not hold exactly
  // one member of the controller.
  int findJBODPromoteChunkSpace(Adapter* controller, uint64_t unused);
  // Whether one of the logical drive's drives has the drive's device number.
  static bool containsHardDrive(LogicalDrive* logical, HardDrive* drive);
  static bool isMemberOfLogicalDrive(Adapter* controller, HardDrive* drive);

  uint64_t targetSize = 0;  // sectors of 512 bytes
  int stripeSize = 0;       // KB
  bool spannedLevel = false;
  int legCount = 0;
  EnumRaidLevel raidLevel = RAID_LEVEL_UNSET;
  uint32_t driveCount = 0;
  LogicalDriveSpec newSpec;
  bool legCountFixed = false;
  uint64_t chunkSize = 0;  // sectors
};
