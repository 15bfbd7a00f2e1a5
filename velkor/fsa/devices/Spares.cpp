#include "velkor/fsa/devices/Spares.h"
#include "common/ByteView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/devices/SpareChanges.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr unsigned kMaxSpares = 64;
constexpr int32_t kFsaAddCheckedFailover = 6;          // as 0, after a size check (older adapters)
constexpr uint32_t kFeatureSnapshotSpares = 0x100000;  // snapshot containers may take dedicated spares
constexpr FSA_STATUS kBadSubCommand = 29;
constexpr size_t kSpareTypeByte = 4;   // cached physical device: the firmware's device type
constexpr size_t kSpareFlagsByte = 5;  // and its spare flags
constexpr uint8_t kGlobalSpareFlag = 0x4;

FSA_STORAGE_DEVICE deviceOfHandle(const FSAAPI_CONTEXT& c, uint32_t handle) {
  FSA_STORAGE_DEVICE d;
  const int h = static_cast<int>(handle);
  d.busNumber = FsaApiGetBusFromDeviceHandle(&c, h);
  d.target = FsaApiGetTargetFromDeviceHandle(&c, h);
  d.lun = FsaApiGetLunFromDeviceHandle(&c, h);
  d.adapterSerial = c.adapterSerial;
  return d;
}

// The spares a fail-over list names: the slices that are not empty (top
// bit cleared for the global list), each through its slice's drive handle.
std::vector<FSA_STORAGE_DEVICE> listedSpares(FSAAPI_CONTEXT& c, uint32_t selector, bool global) {
  std::array<uint8_t, kFailoverSlicesSize> slices{};
  CT_GetFailover(&c, selector, slices.data());
  uint32_t count = 0;
  count = common::ByteView(slices).u32le(0).value_or(0);
  count = std::min<uint32_t>(count, kMaxSpares);
  std::vector<FSA_STORAGE_DEVICE> out;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t slice = 0;
    slice = common::ByteView(slices).u32le(4 + 4 * i).value_or(0);
    if (global) {
      slice &= 0x7FFFFFFF;
    } else if (slice < 0) {
      continue;
    }
    uint32_t handle = 0;
    CT_GetSliceInfo(&c, static_cast<uint32_t>(slice), nullptr, nullptr, nullptr, &handle, nullptr, nullptr);
    out.push_back(deviceOfHandle(c, handle));
  }
  return out;
}

// Hands a list to the caller: the count always, the records when they fit.
FSA_STATUS handOver(const std::vector<FSA_STORAGE_DEVICE>& list, uint32_t* count, FSA_STORAGE_DEVICE* devices) {
  const uint32_t room = *count;
  *count = static_cast<uint32_t>(list.size());
  if (room < list.size()) return devices != nullptr ? fsa_status::kBufferTooSmall : 1;
  if (devices != nullptr) std::copy(list.begin(), list.end(), devices);
  return 1;
}

// Global spares from the configuration cache: the devices whose spare
// flags mark a global hot spare, up to the caller's count.
FSA_STATUS cachedGlobalSpares(FSAAPI_CONTEXT& c, uint32_t* count, FSA_STORAGE_DEVICE* devices) {
  ConfigCacheView* cache = FsaContainerStateOf(c).configCache;
  uint32_t taken = 0;
  if (cache != nullptr) {
    for (const CachedPhyDevView& phy : cache->physicalDevices()) {
      if (taken >= *count) break;
      const auto& r = phy.record;
      if (r.size() <= kSpareFlagsByte || (r[kSpareFlagsByte] & kGlobalSpareFlag) == 0) continue;
      FSA_STORAGE_DEVICE d;
      d.storageDeviceType = TranslateFwDevTypeToFsaDevType(r[kSpareTypeByte]);
      uint32_t bus = 0, target = 0;
      bus = common::ByteView(r).u32le(12).value_or(0);
      target = common::ByteView(r).u32le(16).value_or(0);
      d.busNumber = bus & 0xFF;
      d.target = target & 0xFF;
      d.lun = r.size() > 24 ? r[24] : 0;
      if (devices != nullptr) devices[taken] = d;
      ++taken;
    }
  }
  *count = taken;
  return 1;
}

}  // namespace

FSA_STATUS FsaFailoverSpace(FsaHandle handle, const tag_FSA_CONTAINER* container, int32_t subCommand,
                            uint32_t* count, FSA_STORAGE_DEVICE* devices) {
  return FsaRunPublic("FsaFailoverSpace", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (count == nullptr) return fsa_status::kBadParameter;
    const bool cached = (c.supplementOptions2 & kFsaOptions2LogicalPhysical) != 0;
    switch (subCommand) {
      case FSA_FF_GET_GLOBAL_SPARE: {
        if (cached) return cachedGlobalSpares(c, count, devices);
        // Global spares no longer present (the physical-presence table) are
        // not listed yet.
        return handOver(listedSpares(c, kAllContainers, true), count, devices);
      }
      case FSA_FF_GETFAILOVER: {
        if (container == nullptr) return fsa_status::kBadParameter;
        uint32_t uid = 0;
        const FSA_STATUS found = CT_GetContainerSerialNumber(handle, container->number, &uid);
        if (found != 1) return found;
        return handOver(listedSpares(c, uid, false), count, devices);
      }
      case FSA_FF_ADDFAILOVER:
      case FSA_FF_REMOVEFAILOVER:
      case FSA_FF_ADD_GLOBAL_SPARE:
      case FSA_FF_REMOVE_GLOBAL_SPARE: {
        const bool dedicated = subCommand == FSA_FF_ADDFAILOVER || subCommand == FSA_FF_REMOVEFAILOVER;
        if (dedicated && container == nullptr) return fsa_status::kBadParameter;
        uint32_t uid = 0;
        if (container != nullptr) {
          // Snapshot containers take dedicated spares only where the adapter says so.
          if ((c.supplementFeatureBits & kFeatureSnapshotSpares) == 0 &&
              PCK_ContainerIs(&c, container->number, kPckSnapshot, 1)) {
            return fsa_status::kNotSupported;
          }
          const FSA_STATUS found = CT_GetContainerSerialNumber(handle, container->number, &uid);
          if (found != 1) return found;
        }
        return FsaChangeSpares(c, uid, subCommand, *count, devices);
      }
      case FSA_FF_ADD_CANDIDATE_SPARE:
      case FSA_FF_REMOVE_CANDIDATE_SPARE:
        return FsaChangeCandidateSpares(c, subCommand, *count, devices);
      case kFsaAddCheckedFailover:
        return FSA_STS_NOT_IMPLEMENTED;  // the size check of the proposed spares is not built yet
      default:
        return kBadSubCommand;
    }
  });
}
