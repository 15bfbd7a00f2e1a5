// The back end's chunk: one member slice of a logical drive, made in pairs
// (one under the consuming logical drive, one under the provider), with the
// controller's record of the slice when there is one and the providing
// drive's connector.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/model/Chunk.h"

class VelkChunk : public Chunk {
 public:
  static constexpr size_t kPartitionRecordSize = 160;

  // A slice with the controller's partition record (or none): the record's
  // partition type decides a failed (2, 4, 5, 7) or rebuilding (3) state.
  VelkChunk(const uint8_t* partitionRecord, RaidObject* provider, LogicalDrive* consumer, uint64_t start,
            uint64_t sectors, EnumChunkType type, uint64_t group, EnumChunkState state, uint64_t position,
            uint64_t groupSize);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkChunk"; }

  const std::array<uint8_t, kPartitionRecordSize>& partitionRecord() const { return partitionRecord_; }
  uint64_t getConnectorID() const { return connectorID_; }

 private:
  std::array<uint8_t, kPartitionRecordSize> partitionRecord_{};
  uint64_t connectorID_ = 0x7FFFFFFF;
};
