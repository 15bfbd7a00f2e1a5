#include "velkor/fsa/devices/Quickstow.h"

#include <new>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

constexpr uint32_t kQsCachePool = 0x40;
constexpr uint32_t kQsDirtyData = 0x8000;
constexpr uint32_t kQsGeneration7 = 0x20000;
constexpr uint32_t kQsMaxPoolDrives = 256;
constexpr FSA_STATUS kQsUnknownContainer = 11;
constexpr FSA_STATUS kQsHiddenContainer = 401;
constexpr FSA_STATUS kQsNoMemory = 91;

bool qsHas(const FSAAPI_CONTEXT& c, uint32_t bit) { return (c.supplementOptions2 & bit) != 0; }

// The older pool: bit 0x40 without Quickstow 7.
bool hasPool(const FSAAPI_CONTEXT& c) { return qsHas(c, kQsCachePool) && !qsHas(c, kQsGeneration7); }

}  // namespace

FSA_STATUS FsaStorageDeviceSetCachePool(FsaHandle handle, const FSA_STORAGE_DEVICE* devices, const uint32_t* count,
                                        int add) {
  return FsaRunPublic("FsaStorageDeviceSetCachePool", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!hasPool(c)) return fsa_status::kNotSupported;
    if (count == nullptr || *count < 1 || *count > kQsMaxPoolDrives || devices == nullptr)
      FsaRaise(fsa_status::kBadParameter);
    const uint32_t n = *count;
    PCK_ValidateChannelMode(&c, 1, devices, n);
    std::vector<uint32_t> slices;
    try {
      slices.resize(n);
    } catch (const std::bad_alloc&) {
      return kQsNoMemory;
    }
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t drive = SCSI_GetInternalID(&c, &devices[i]);
      slices[i] = static_cast<uint32_t>(CT_GetSliceFromDriveHandle(&c, static_cast<uint32_t>(drive), 1));
    }
    return add != 0 ? CT_AddDriveToCachePool(&c, slices.data(), n)
                    : CT_RemoveDriveFromCachePool(&c, slices.data(), n);
  });
}

FSA_STATUS FsaClearQuickstowPool(FsaHandle handle) {
  return FsaRunPublic("FsaClearQuickstowPool", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if (!hasPool(c)) return fsa_status::kNotSupported;
    return CT_ClearQuickstowPool(&c);
  });
}

FSA_STATUS FsaHasDirtyData(FsaHandle handle) {
  return FsaRunPublic("FsaHasDirtyData", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (!qsHas(c, kQsDirtyData)) return fsa_status::kNotSupported;
    return qsHas(c, kQsGeneration7) ? CT_HasDirtyData(&c, kAllContainersWord) : CT_HasDirtyData(&c);
  });
}

FSA_STATUS FsaHasDirtyDataContainer(FsaHandle handle, const uint32_t* container) {
  return FsaRunPublic("FsaHasDirtyDataContainer", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!qsHas(c, kQsGeneration7)) return fsa_status::kNotSupported;
    if (container == nullptr) return fsa_status::kBadParameter;
    if (CT_CheckConflicts(&c, *container) == 0) return kQsUnknownContainer;
    if (*container >= CT_GetCreationLimits(&c).visibleLimit) return kQsHiddenContainer;
    return CT_HasDirtyData(&c, *container);
  });
}

FSA_STATUS FsaGetQuickstowFeatures(FsaHandle handle, QuickstowFeatures* features) {
  if (features != nullptr) *features = QuickstowFeatures{};
  return FsaRunPublic("FsaGetQuickstowFeatures", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!qsHas(c, kQsGeneration7)) return fsa_status::kNotSupported;
    if (features == nullptr) return fsa_status::kBadParameter;
    FSAAPI_CONTEXT* again = UtilGetContextFromHandle(handle);
    if (again == nullptr) return 9;
    QuickstowFeatures local;
    const FSA_STATUS st = CT_GetQuickstowFeatures(again, &local);
    if (st == 1) *features = local;
    return st;
  });
}

FSA_STATUS FsaGetQuickstowIndexList(FsaHandle handle, int32_t* list, int32_t* count) {
  return FsaRunPublic("FsaGetQuickstowIndexList", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (!qsHas(c, kQsGeneration7)) return fsa_status::kNotSupported;
    FSAAPI_CONTEXT* again = UtilGetContextFromHandle(handle);
    if (again == nullptr) return 9;
    return CT_GetQuickstowContainerList(again, list, count);
  });
}

FSA_STATUS FsaStartQuickstowBgCheck(FsaHandle handle) {
  return FsaRunPublic("FsaStartQuickstowBgCheck", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if (!qsHas(c, kQsGeneration7)) return fsa_status::kNotSupported;
    return CT_StartQuickstowBgCheck(&c);
  });
}
