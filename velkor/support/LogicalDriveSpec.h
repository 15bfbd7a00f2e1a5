// What a new logical drive is to be: its settings and the extents it is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velkor/support/Enums.h"

// The plain record of seven values from which a ChunkSpec can be built.
struct chunkspec {
  uint32_t logicalDriveID;
  uint32_t channelID;
  uint32_t deviceID;
  uint32_t start;
  uint32_t size;
  uint32_t group;
  uint32_t chunkType;
};

class ChunkSpec {
 public:
  ChunkSpec() { reset(); }
  ChunkSpec(uint64_t channel, uint64_t device, uint64_t startBlock, uint64_t blocks,
            uint64_t groupNumber, EnumChunkType type, uint64_t array);
  explicit ChunkSpec(const chunkspec& c);

  void reset();
  // Each setter names one source; a set id makes the other sources unset.
  void setLogicalID(uint64_t id);
  void setHardDriveID(uint64_t channel, uint64_t device);
  void setArrayID(uint64_t id);

  uint64_t logicalDriveID;
  uint64_t channelID;
  uint64_t deviceID;
  uint64_t arrayID;
  uint64_t start;
  uint64_t size;
  uint64_t group;
  EnumChunkType chunkType;
};

class LogicalDriveSpec {
 public:
  static constexpr size_t kNameSize = 65;

  LogicalDriveSpec() { reset(); }
  LogicalDriveSpec(EnumRaidLevel level, EnumStripeSize stripe, const char* driveName) {
    reset(level, stripe, driveName);
  }

  void reset() { reset(RAID_LEVEL_UNSET, STRIPE_SIZE_NOT_APPLICABLE, ""); }
  void reset(EnumRaidLevel level, EnumStripeSize stripe, const char* driveName);
  // Keeps the first 64 characters; a null text empties the name.
  void setName(const char* text);
  const char* getName() const { return name; }
  void addChunk(uint64_t channel, uint64_t device, uint64_t startBlock, uint64_t blocks,
                uint64_t groupNumber, EnumChunkType type, uint64_t array);

  bool getOSVisibility() const { return osVisibility; }
  int32_t getCacheLineSize() const { return cacheLineSize; }
  int32_t getBlockSize() const { return blockSize; }
  uint64_t getSize() const { return size; }

  char name[kNameSize] = {};
  std::vector<ChunkSpec> chunks;
  EnumRaidLevel raidLevel = RAID_LEVEL_UNSET;
  EnumStripeSize stripeSize = STRIPE_SIZE_NOT_APPLICABLE;
  int32_t readCache = 2;
  int32_t writeCache = 2;
  int32_t quickstowReadSetting = 2;
  int32_t quickstowWriteSetting = 2;
  int32_t quickstowWritePolicy = 0;
  int32_t initMethod = 0;
  EnumPriorityLevel taskPriority = PRIORITY_HIGH;
  bool createFlag = false;
  // Fields 13 to 20 and 22: kept by reset, set by the creator before use.
  int32_t blockSize = 0;
  int32_t logicalType = 0;
  int32_t sectors = 0;
  bool ssdIoBypass = false;
  bool ssdOverProvisioningOptimization = false;
  int32_t dataLogicalDriveID = 0;
  uint64_t size = 0;
  int32_t legs = 0;
  bool plaintext = false;
  int32_t controllerCaching = 0;
  bool osVisibility = false;
  int32_t cacheLineSize = 0x7FFFFFFF;
};
