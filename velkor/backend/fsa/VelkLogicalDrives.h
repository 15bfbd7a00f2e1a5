// The logical drives of a first-family controller: the container record
// each is built from (with its cache parameters and mode), the logical drive
// itself with its chunks, and the preserved-cache entries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PreservedLogicalDrive.h"

class VelkAdapter;

// A container record as the controller reported it, with its cache
// parameters and cache mode.
class VelkLogicalDriveInfo {
 public:
  VelkLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND* record, const tag_FSA_CONTAINER_PARAMS* params,
                       const tag_FSA_CONTAINER_PARAMS* mode);

  const FSA_CONTAINER_INFO_EXTND& record() const { return *record_; }
  FSA_CONTAINER_INFO_EXTND& record() { return *record_; }
  const tag_FSA_CONTAINER_PARAMS& cacheParams() const { return params_; }
  const tag_FSA_CONTAINER_PARAMS& cacheMode() const { return mode_; }

  uint32_t containerNumber() const { return record_->container.number; }
  // 512 or 4096.
  uint32_t sectorSize() const { return record_->blockSize == 4096 ? 4096 : 512; }
  // The container's size in sectors.
  uint64_t sizeInSectors() const { return record_->sizeInBytes >> (sectorSize() == 512 ? 9 : 12); }
  // The number of the first container that is a member of this one (a
  // second-level container), or kFsaNoContainer.
  uint32_t memberContainer() const;
  // Members reported (at most the record's room).
  unsigned memberCount() const;

 private:
  std::unique_ptr<FSA_CONTAINER_INFO_EXTND> record_;
  tag_FSA_CONTAINER_PARAMS params_{};
  tag_FSA_CONTAINER_PARAMS mode_{};
};

// A logical drive of a first-family controller. Its chunks are the
// container's members: slices of the controller's drives (a drive that is
// gone is replaced by a placeholder) or, for a container of containers, the
// member containers' slices or hidden member logical drives. Missing and
// failed members decide its state.
class VelkBasicLogicalDrive : public BasicLogicalDrive {
 public:
  VelkBasicLogicalDrive(VelkLogicalDriveInfo* info, VelkAdapter* adapter, unsigned long id, EnumRaidLevel level,
                        unsigned long long size, unsigned long long paritySpace, EnumLogicalDeviceState state,
                        bool blockedAccess);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkBasicLogicalDrive"; }
  VelkLogicalDriveInfo* getLogicalDriveInfo() const { return info_; }
  void getSecondLevelVectorInfo(std::vector<VelkLogicalDriveInfo*>& info) override { info = secondLevel_; }

  // Containers nest at most this deep below a logical drive.
  static constexpr uint64_t kMaxRecursion = 3;

 private:
  void createChunks(VelkLogicalDriveInfo* record, uint64_t group, uint64_t depth);
  void addMembers();
  void addHiddenMember(VelkLogicalDriveInfo* member, uint64_t group, uint64_t position, uint64_t groupSize);
  uint64_t paritySpaceOf(uint64_t members, uint64_t chunkSize) const;
  void mergeDeadMembers(const VelkLogicalDriveInfo& record, unsigned deadCount);
  // The facts the container record and its cache records give the drive:
  // its unique id and its cache settings (the record's host-side facts,
  // partitions, mount points and power management, are not read yet).
  void applyContainerRecord(const VelkLogicalDriveInfo& record);

  VelkLogicalDriveInfo* info_;  // owned by the controller's line
  std::vector<VelkLogicalDriveInfo*> secondLevel_;
};

// One 16-byte preserved-cache entry: container number (16-bit), preserved
// share in per cent (16-bit), preserved pages (32-bit), container UID
// (64-bit), little-endian.
class VelkPreservedLogicalDrive : public PreservedLogicalDrive {
 public:
  // One 16-byte entry of the preserved-cache record.
  VelkPreservedLogicalDrive(common::ByteView entry, VelkAdapter* adapter);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkPreservedLogicalDrive"; }
  const char* serializedName() const override { return "VelkPreservedLogicalDrive"; }

 private:
  VelkAdapter* adapter_;
};
