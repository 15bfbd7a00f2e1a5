#include "velkor/support/LogicalDriveSpec.h"

#include <cstring>

ChunkSpec::ChunkSpec(uint64_t channel, uint64_t device, uint64_t startBlock, uint64_t blocks,
                     uint64_t groupNumber, EnumChunkType type, uint64_t array)
    : logicalDriveID(kUnsetId),
      channelID(channel),
      deviceID(device),
      arrayID(array),
      start(startBlock),
      size(blocks),
      group(groupNumber),
      chunkType(type) {}

ChunkSpec::ChunkSpec(const chunkspec& c)
    : logicalDriveID(c.logicalDriveID),
      channelID(c.channelID),
      deviceID(c.deviceID),
      arrayID(kUnsetId),
      start(c.start),
      size(c.size),
      group(c.group),
      chunkType(static_cast<EnumChunkType>(c.chunkType)) {}

void ChunkSpec::reset() {
  logicalDriveID = channelID = deviceID = arrayID = kUnsetId;
  start = size = group = 0;
  chunkType = static_cast<EnumChunkType>(0);
}

void ChunkSpec::setLogicalID(uint64_t id) {
  logicalDriveID = id;
  if (id != kUnsetId) channelID = deviceID = arrayID = kUnsetId;
}

void ChunkSpec::setHardDriveID(uint64_t channel, uint64_t device) {
  channelID = channel;
  deviceID = device;
  if (channel != kUnsetId && device != kUnsetId) logicalDriveID = arrayID = kUnsetId;
}

void ChunkSpec::setArrayID(uint64_t id) {
  arrayID = id;
  if (id != kUnsetId) logicalDriveID = channelID = deviceID = kUnsetId;
}

void LogicalDriveSpec::reset(EnumRaidLevel level, EnumStripeSize stripe, const char* driveName) {
  chunks.clear();
  raidLevel = level;
  stripeSize = stripe;
  setName(driveName);
  readCache = writeCache = 2;
  quickstowReadSetting = quickstowWriteSetting = 2;
  quickstowWritePolicy = 0;
  initMethod = 0;
  taskPriority = PRIORITY_HIGH;
  createFlag = false;
  plaintext = false;
  osVisibility = false;
  cacheLineSize = 0x7FFFFFFF;
}

void LogicalDriveSpec::setName(const char* text) {
  name[0] = '\0';
  if (text != nullptr) strncat(name, text, kNameSize - 1);
}

void LogicalDriveSpec::addChunk(uint64_t channel, uint64_t device, uint64_t startBlock,
                                uint64_t blocks, uint64_t groupNumber, EnumChunkType type,
                                uint64_t array) {
  chunks.emplace_back(channel, device, startBlock, blocks, groupNumber, type, array);
}
