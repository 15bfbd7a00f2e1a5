#include "velkor/backend/fsa/VelkLogicalDrives.h"

#include <algorithm>
#include <cstring>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"

namespace {

constexpr uint32_t kPhysicalMember = 3;
constexpr auto kDataChunk = static_cast<EnumChunkType>(0);
constexpr auto kChunkOptimal = static_cast<EnumChunkState>(0);
constexpr auto kWriteCacheUnknown = static_cast<EnumLogicalDriveCacheMode>(0x7FFFFFFF);

uint64_t readLe(const uint8_t* p, int width) {
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

VelkLogicalDriveInfo::VelkLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND* record,
                                           const tag_FSA_CONTAINER_PARAMS* params,
                                           const tag_FSA_CONTAINER_PARAMS* mode)
    : record_(std::make_unique<FSA_CONTAINER_INFO_EXTND>()) {
  FsaInitContainerInfo(record_.get());
  if (record != nullptr) *record_ = *record;
  if (params != nullptr) params_ = *params;
  if (mode != nullptr) mode_ = *mode;
}

unsigned VelkLogicalDriveInfo::memberCount() const {
  return std::min<unsigned>(record_->numberOfElements, kFsaMaxContainerMembers);
}

uint32_t VelkLogicalDriveInfo::memberContainer() const {
  if (record_->hasDeviceMembers != 0) return kFsaNoContainer;
  for (unsigned i = 0; i < memberCount(); ++i) {
    const FSA_STORAGE_DEVICE& d = record_->members[i].device;
    // A container member names its container in the first word.
    if (d.storageDeviceType != kPhysicalMember && d.storageDeviceType != kFsaNoContainer &&
        d.storageDeviceType != 0xFFFFFFFF)
      return d.storageDeviceType;
  }
  return kFsaNoContainer;
}

VelkBasicLogicalDrive::VelkBasicLogicalDrive(VelkLogicalDriveInfo* info, VelkAdapter* adapter, unsigned long id,
                                             EnumRaidLevel level, unsigned long long size,
                                             unsigned long long paritySpace, EnumLogicalDeviceState state,
                                             bool blockedAccess)
    : BasicLogicalDrive(adapter, nullptr, id, state, level, size, paritySpace, blockedAccess, kWriteCacheUnknown,
                        false, false),
      info_(info) {
  if (info_ == nullptr) return;
  const FSA_CONTAINER_INFO_EXTND& r = info_->record();
  char name[sizeof(r.name) + 1] = {};
  std::memcpy(name, r.name, sizeof(r.name));
  name_ = name;
  blockSize_ = info_->sectorSize();
  addMemberChunks();
}

void VelkBasicLogicalDrive::addMemberChunks() {
  const FSA_CONTAINER_INFO_EXTND& r = info_->record();
  if (r.hasDeviceMembers == 0) return;
  const unsigned n = info_->memberCount();
  const uint32_t sector = info_->sectorSize();
  for (unsigned i = 0; i < n; ++i) {
    const FSA_PARTITION& member = r.members[i];
    HardDrive* drive = getHardDriveFromFsa(adapter_, &member.device);
    if (drive == nullptr) continue;
    auto chunk = std::make_unique<Chunk>(drive, this, member.offset / sector, member.length / sector, kDataChunk, 0,
                                         kChunkOptimal, i, n);
    addChild(chunk.release());
  }
}

bool VelkBasicLogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkBasicLogicalDrive") == 0) return true;
  return BasicLogicalDrive::isInstanceOf(className);
}

VelkPreservedLogicalDrive::VelkPreservedLogicalDrive(const uint8_t* entry, VelkAdapter* adapter)
    : PreservedLogicalDrive(static_cast<unsigned>(readLe(entry, 2)), static_cast<unsigned>(readLe(entry + 2, 2)),
                            static_cast<uint32_t>(readLe(entry + 4, 4)), readLe(entry + 8, 8)),
      adapter_(adapter) {}

bool VelkPreservedLogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkPreservedLogicalDrive") == 0) return true;
  return PreservedLogicalDrive::isInstanceOf(className);
}
