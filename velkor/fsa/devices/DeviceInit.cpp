#include "velkor/fsa/devices/DeviceInit.h"
#include "common/ByteView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

constexpr uint32_t kFeatureDeviceSets = 0x400;
constexpr uint32_t kOptions2Protection = 0x20;
constexpr uint8_t kOpInitialise = 0, kOpProtect = 1, kOpUnprotect = 2, kOpUninitialise = 3;
constexpr unsigned kCtWriteMbr = 6;
constexpr unsigned kStoppedTasksSettle = 2000;  // ms after the last stopped task ended
constexpr size_t kPartitionSlice = 40, kPartitionFlags = 112, kPartitionNumber = 52;

const FsaContainerTaskView& taskView(FSAAPI_CONTEXT& c) {
  const FsaContainerTaskView* view = FsaContainerStateOf(c).taskView;
  if (view == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);  // the task lists are not lent yet
  return *view;
}

uint32_t handleOf(FSAAPI_CONTEXT& c, const FSA_STORAGE_DEVICE& d) {
  const int32_t h = SCSI_GetInternalID(&c, &d);
  if (h == -1) FsaRaise(fsa_status::kDeviceNotFound);
  return static_cast<uint32_t>(h);
}

void stopTasks(FSAAPI_CONTEXT& c, uint32_t handle) {
  const FSA_STATUS st = taskView(c).stopDriveTasks(&c, handle);
  if (st != 1) FsaRaise(st);
}

// A drive that still carries a live partition of a container that exists
// is not written over: the tasks stopped, its containers would lose a
// member.
void refuseLiveContainers(FSAAPI_CONTEXT& c, uint32_t handle) {
  CT_InvalidateCache(&c);
  CT_UpdateCache(&c);
  for (const FSA_PARTITION_CACHE_ELEMENT& e : CT_CachedPartitions(&c)) {
    if (e.kind == kPceFree || e.kind == kPceFreeUninitialised) continue;
    if (e.u32(kPartitionSlice) != handle || (e.u32(kPartitionFlags) & 1u) == 0) continue;
    if (CT_CheckConflicts(&c, e.u16(kPartitionNumber)) != 0) FsaRaise(kFsaDriveCarriesContainers);
  }
}

void writeMbr(FSAAPI_CONTEXT& c, uint32_t slice) {
  unsigned p1 = slice, p2 = 0, p3 = CT_GetCreationLimits(&c).partitionLimit;
  CT_SendReceiveFIB(&c, kCtWriteMbr, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  CT_ReConfig(&c, 0);
}

FSA_STATUS checkSet(FSA_STORAGE_DEVICE** devices, const uint32_t* count, int allDrives) {
  if (allDrives != 0 || count == nullptr || *count == 0 || *count > kFsaMaxDeviceSet || devices == nullptr ||
      *devices == nullptr) {
    return fsa_status::kBadParameter;
  }
  return 1;
}

// The drives the firmware's answer names, at their places in the list.
void handBack(FSAAPI_CONTEXT& c, const std::vector<uint32_t>& slices, FSA_STORAGE_DEVICE* devices, uint32_t* count) {
  *count = static_cast<uint32_t>(slices.size());
  ConfigCacheView* cache = FsaContainerStateOf(c).configCache;
  if (cache == nullptr) return;
  for (const CachedPhyDevView& phy : cache->physicalDevices()) {
    uint32_t slice = 0;
    if (phy.record.size() >= 24) slice = common::ByteView(phy.record).u32le(20).value_or(0);
    const auto at = std::find(slices.begin(), slices.end(), slice);
    if (at != slices.end()) FsaSetDeviceLocation(phy, &devices[at - slices.begin()]);
  }
}

FSA_STATUS operate(FSAAPI_CONTEXT& c, uint8_t operation, std::vector<uint32_t>& slices, FSA_STORAGE_DEVICE* devices,
                   uint32_t* count, bool handBackOnPartial) {
  uint32_t n = static_cast<uint32_t>(slices.size());
  const FSA_STATUS st = CT_VelkIoPhyDevOp(&c, operation, slices.data(), &n, false);
  CT_InvalidateCache(&c);
  if (st == 1 || (st == fsa_status::kGeneralFailure && handBackOnPartial)) {
    slices.resize(std::min<size_t>(n, slices.size()));
    handBack(c, slices, devices, count);
  }
  return st;
}

}  // namespace

FSA_STATUS FsaInitStorageDeviceForFsa(FsaHandle handle, int override, const FSA_STORAGE_DEVICE* device,
                                      int stop) {
  return FsaRunPublic("FsaInitStorageDeviceForFsa", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (device == nullptr) return fsa_status::kBadParameter;
    const uint32_t h = handleOf(c, *device);
    PCK_ValidateChannelMode(&c, 1, device, 1);
    if (stop != 0) {
      stopTasks(c, h);
      faos_Sleep(kStoppedTasksSettle);
    }
    if (!taskView(c).driveTasks(&c, h).empty()) return kFsaDriveHasTasks;
    const auto slice = static_cast<uint32_t>(CT_GetSliceFromDriveHandle(&c, h, 1));
    const int mbr = CT_MbrExists(&c, slice);
    if (stop == 0 && mbr == 2) return fsa_status::kDeviceNotFound;
    if (stop != 0) {
      refuseLiveContainers(c, h);
    } else {
      if (override == 0 && mbr == 1) return kFsaDriveInitialised;
      // The DOS partition test and removing the drive's containers are not
      // built yet.
      return FSA_STS_NOT_IMPLEMENTED;
    }
    writeMbr(c, slice);
    return 1;
  });
}

FSA_STATUS FsaInitStorageDeviceSetForFsa(FsaHandle handle, int override, int stop, FSA_STORAGE_DEVICE** devices,
                                         uint32_t* count, int allDrives, int uninitialise) {
  (void)override;
  return FsaRunPublic("FsaInitStorageDeviceSetForFsa", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementFeatureBits & kFeatureDeviceSets) == 0) return fsa_status::kNotSupported;
    const FSA_STATUS checked = checkSet(devices, count, allDrives);
    if (checked != 1) return checked;
    FSA_STORAGE_DEVICE* list = *devices;
    PCK_ValidateChannelMode(&c, 1, list, *count);
    std::vector<uint32_t> slices;
    for (uint32_t i = 0; i < *count; ++i) {
      const uint32_t h = handleOf(c, list[i]);
      if (stop == 0) {
        // Checking the drive's boot record and removing its containers are
        // not built yet.
        return FSA_STS_NOT_IMPLEMENTED;
      }
      stopTasks(c, h);
      if (!taskView(c).driveTasks(&c, h).empty()) FsaRaise(kFsaDriveHasTasks);
      refuseLiveContainers(c, h);
      slices.push_back(static_cast<uint32_t>(CT_GetSliceFromDriveHandle(&c, h, 1)));
    }
    return operate(c, uninitialise != 0 ? kOpUninitialise : kOpInitialise, slices, list, count, true);
  });
}

FSA_STATUS FsaProtectStorageDeviceSet(FsaHandle handle, FSA_STORAGE_DEVICE** devices, uint32_t* count, int allDrives,
                                      int protect) {
  return FsaRunPublic("FsaProtectStorageDeviceSet", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementOptions2 & kOptions2Protection) == 0) return fsa_status::kNotSupported;
    const FSA_STATUS checked = checkSet(devices, count, allDrives);
    if (checked != 1) return checked;
    FSA_STORAGE_DEVICE* list = *devices;
    PCK_ValidateChannelMode(&c, 1, list, *count);
    std::vector<uint32_t> slices;
    for (uint32_t i = 0; i < *count; ++i) {
      slices.push_back(static_cast<uint32_t>(CT_GetSliceFromDriveHandle(&c, handleOf(c, list[i]), 1)));
    }
    return operate(c, protect != 0 ? kOpProtect : kOpUnprotect, slices, list, count, false);
  });
}
