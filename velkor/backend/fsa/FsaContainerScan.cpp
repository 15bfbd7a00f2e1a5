// The containers of a first-family controller and the logical drives built
// from them, with their dedicated spares.
#include <algorithm>
#include <exception>
#include <new>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/backend/fsa/FsaChildrenBuilder.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/backend/fsa/VelkLogicalDrives.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/model/HardDrive.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr int32_t kMigration = 16;
constexpr int32_t kReadCachePool = 55;
constexpr auto kOptimal = static_cast<EnumLogicalDeviceState>(2);
constexpr auto kReconfiguring = static_cast<EnumLogicalDeviceState>(4);
constexpr auto kSystem = static_cast<EnumLogicalDeviceState>(5);
constexpr auto kFailed = static_cast<EnumLogicalDeviceState>(1);
constexpr auto kNoLevel = static_cast<EnumRaidLevel>(0x7FFFFFFF);

}  // namespace

bool FsaChildrenBuilder::readContainers() {
  VelkTracePrintf("--- GET VelkLogicalDriveInfo STRUCTURES ---");
  auto& list = line_.logicalDriveInfo();
  list.clear();
  auto buffer = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  FsaInitContainerInfo(buffer.get());
  tag_FSA_CONTAINER previous{};
  bool havePrevious = false;
  try {
    for (;;) {
      const FSA_STATUS status = src_.containerInfo(havePrevious ? &previous : nullptr, buffer.get(),
                                                  static_cast<uint32_t>(FSA_MAX_CONTAINER_INFO_EXTND_SIZE));
      if (status == kFsaNoMoreContainers) break;
      if (status != 1) {
        VelkTracePrintf("FsaGetContainerInfo2() fsaStatus=%d", status);
        busy("FsaGetContainerInfo2(getAdapterHandle(), FA_TRUE, pContainer, pContainerInfoGrabber, "
             "FSA_MAX_CONTAINER_INFO_EXTND_SIZE)",
             __LINE__);
        return false;
      }
      notify(static_cast<int>(list.size()), 18);
      previous = buffer->container;
      havePrevious = true;
      tag_FSA_CONTAINER_PARAMS params{}, mode{};
      const uint32_t sector = buffer->blockSize == 4096 ? 4096 : 512;
      FSA_STATUS st = src_.cacheParams(buffer.get(), &params, sector);
      if (st != 1) apiError("FsaContainerGetCacheParams()", st, __LINE__);
      const FSA_STATUS modeStatus = src_.cacheMode(buffer.get(), &mode);
      if (modeStatus != 1) {
        apiError("FsaContainerGetCacheMode()", modeStatus, __LINE__);
        mode = params;
      }
      VelkTracePrintf("ctr:%d  cacheParams r:%x  w:%x   cacheMode r:%x  w:%x",
                      static_cast<int>(buffer->container.number), params.readSetting, params.writeSetting,
                      mode.readSetting, mode.writeSetting);
      try {
        list.push_back(std::make_unique<VelkLogicalDriveInfo>(buffer.get(), &params, &mode));
      } catch (const std::bad_alloc&) {
        resourceError("new VelkLogicalDriveInfo()", __LINE__);
        return false;
      }
      notify(static_cast<int>(list.size()), 19);
      if (modeStatus != 1) break;
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    VelkErrorPrintf(__FILE__, __LINE__, "Problem in VelkAdapter::buildChildren - FsaGetContainerInfo2");
  }
  return true;
}

bool FsaChildrenBuilder::buildLogicalDrives() {
  VelkTracePrintf("--- CREATE VelkBasicLogicalDrive OBJECTS ---");
  std::vector<std::unique_ptr<VelkBasicLogicalDrive>> made;
  auto& list = line_.logicalDriveInfo();
  const int mode = static_cast<int>(adapter_.getFunctionalMode());
  const int64_t limit = adapter_.getFeature(featSimpleVolumeMode) != 0 && (mode == 4 || mode == 1)
                            ? adapter_.getMaxSimpleVolumes()
                            : adapter_.getMaxTopLevelLogicalDrives();
  bool ended = false;
  for (size_t position = 0; position < list.size() && !ended; ++position) {
    notify(static_cast<int>(position), 18);
    VelkLogicalDriveInfo& info = *list[position];
    const FSA_CONTAINER_INFO_EXTND& r = info.record();
    // The record names no hidden containers: every container beyond the
    // limit is left out, except a read-cache pool.
    if (static_cast<int64_t>(info.containerNumber()) > limit && r.containerType != kReadCachePool) continue;
    const uint64_t size = info.sizeInSectors();
    if (r.containerType == kReadCachePool) {
      adapter_.setQuickstowReadCachePoolSize(size);
      continue;
    }
    if (r.containerType == kMigration) {
      VelkLogicalDriveInfo* destination = line_.getLogicalInfoByContainerNum(r.morphDestination.number);
      VelkLogicalDriveInfo* source = line_.getLogicalInfoByContainerNum(r.morphSource.number);
      std::unique_ptr<VelkBasicLogicalDrive> to, from;
      if (destination != nullptr) {
        try {
          to = std::make_unique<VelkBasicLogicalDrive>(destination, &adapter_, info.containerNumber(),
                                                       getRaidLevelFromFsa(&destination->record()),
                                                       destination->sizeInSectors(), 0, kOptimal, false);
        } catch (const std::bad_alloc&) {
          resourceError("pMorphDestination = new VelkBasicLogicalDrive()", __LINE__);
          ended = true;
          break;
        }
        to->mergeStateProperty(kReconfiguring);
      }
      if (source != nullptr) {
        try {
          from = std::make_unique<VelkBasicLogicalDrive>(source, &adapter_, source->containerNumber(),
                                                         getRaidLevelFromFsa(&source->record()),
                                                         source->sizeInSectors(), 0, kOptimal, false);
        } catch (const std::bad_alloc&) {
          resourceError("pMorphSource = new VelkBasicLogicalDrive()", __LINE__);
          ended = true;
          break;
        }
      }
      if (to && from) {
        from->mergeStateProperty(kSystem);
        from->setMorphPartnerID(static_cast<uint32_t>(to->getAddr().getLogicalDriveID()));
        from->setMorphTypeProperty(static_cast<EnumLDMorphType>(1));
        to->mergeStateProperty(kReconfiguring);
        to->setMorphPartnerID(static_cast<uint32_t>(from->getAddr().getLogicalDriveID()));
        to->setMorphTypeProperty(static_cast<EnumLDMorphType>(2));
        if (from->getState() == kFailed) to->mergeStateProperty(kFailed);
        made.push_back(std::move(from));
        made.push_back(std::move(to));
      } else if (to) {
        to->setMorphTypeProperty(static_cast<EnumLDMorphType>(2));
        to->mergeStateProperty(kFailed);
        made.push_back(std::move(to));
      } else if (from) {
        from->mergeStateProperty(kSystem);
        from->setMorphTypeProperty(static_cast<EnumLDMorphType>(1));
        made.push_back(std::move(from));
      }
      continue;
    }
    EnumRaidLevel level = kNoLevel;
    if (r.containerType == 5 || r.containerType == 6) {
      VelkLogicalDriveInfo* member = line_.getLogicalInfoByContainerNum(info.memberContainer());
      if (member != nullptr) level = getRaidLevelFromFsa(&member->record());
    } else {
      level = getRaidLevelFromFsa(&r);
    }
    try {
      made.push_back(std::make_unique<VelkBasicLogicalDrive>(&info, &adapter_, info.containerNumber(), level, size,
                                                             0, kOptimal, false));
    } catch (const std::bad_alloc&) {
      resourceError("new VelkBasicLogicalDrive()", __LINE__);
    }
  }
  newDrives_.clear();
  for (auto& drive : made) {
    newDrives_.push_back(drive.get());
    adapter_.addChild(drive.release());
  }
  if (ended) return false;
  notify(0, 19);
  notify(0, 20);
  return true;
}

void FsaChildrenBuilder::readDedicatedSpares() {
  VelkTracePrintf("--- GET DEDICATED SPARES ---");
  const uint32_t capacity = spareArrayRoom(adapter_);
  std::vector<FSA_STORAGE_DEVICE> spares(capacity);
  for (VelkBasicLogicalDrive* drive : newDrives_) {
    VelkLogicalDriveInfo* info = drive->getLogicalDriveInfo();
    if (info == nullptr) continue;
    uint32_t count = capacity;
    const FSA_STATUS status =
        src_.failoverSpace(&info->record().container, FSA_FF_GETFAILOVER, &count, spares.data());
    if (status != 1) {
      apiError("FsaFailoverSpace(x,x,FSA_FF_GETFAILOVER,x,x)", status, __LINE__);
      continue;
    }
    count = std::min(count, capacity);
    adapter_.setNumberofSpares(adapter_.getNumberofSpares() + static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
      HardDrive* spare = getHardDriveFromFsa(&adapter_, &spares[i]);
      if (spare != nullptr) spare->addAssignedLogical(drive);
    }
  }
}
