#include "velkor/backend/VelkChunk.h"

#include <cstring>

#include "velkor/support/StorDebug.h"

namespace {

// A failed slice (partition types 2, 4, 5, 7) or a rebuilding one (3); other
// types keep the state given.
EnumChunkState stateOf(const uint8_t* record, EnumChunkState given) {
  if (record == nullptr) return given;
  int32_t type = 0;
  std::memcpy(&type, record + 72, 4);
  if (type == 2 || type == 4 || type == 5 || type == 7) return static_cast<EnumChunkState>(2);
  if (type == 3) return static_cast<EnumChunkState>(1);
  return given;
}

}  // namespace

VelkChunk::VelkChunk(const uint8_t* partitionRecord, RaidObject* provider, LogicalDrive* consumer, uint64_t start,
                     uint64_t sectors, EnumChunkType type, uint64_t group, EnumChunkState state, uint64_t position,
                     uint64_t groupSize)
    : Chunk(provider, consumer, start, sectors, type, group, stateOf(partitionRecord, state), position, groupSize) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020, "VelkChunk::VelkChunk()");
  if (partitionRecord == nullptr) return;
  std::memcpy(partitionRecord_.data(), partitionRecord, kPartitionRecordSize);
}

bool VelkChunk::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkChunk") == 0) return true;
  return Chunk::isInstanceOf(className);
}
