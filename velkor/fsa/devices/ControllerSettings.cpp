#include "velkor/fsa/devices/ControllerSettings.h"

#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kSettingsFeatureLogs = 0x10;
constexpr uint32_t kOptionsStatistics = 0x4000000;
constexpr uint32_t kOptions2StatisticsReset = 0x100;
constexpr uint32_t kStatisticsReset = 2;
constexpr unsigned kSettingsPreservedWork = 4096;
constexpr unsigned kVmClearNvsRamCode = 10;

FSA_STATUS settingStatus(uint32_t status) {
  switch (status) {
    case kCtStatusOk:
      return 1;
    case 219:
      return fsa_status::kBadParameter;
    case kCtResultNotSupported:
      return fsa_status::kNotSupported;
    default:
      return 6;
  }
}

FSA_STATUS copyback(FSAAPI_CONTEXT& c, unsigned word1, uint32_t* state) {
  if ((c.supplementFeatureBits & kSettingsFeatureLogs) == 0) return fsa_status::kNotSupported;
  unsigned p1 = word1, p2 = state != nullptr ? *state : 0, p3 = 0;
  const FSA_STATUS sent = CT_SendReceiveFIB(&c, kCtCopybackEnable, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (sent != 1) return sent;
  const FSA_STATUS st = settingStatus(p1);
  if (st == 1 && state != nullptr) *state = p2;
  return st;
}

}  // namespace

FSA_STATUS FsaSetCopyback(FsaHandle handle, int on) {
  return FsaRunPublic("FsaSetCopyback", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) { return copyback(c, on != 0 ? 1 : 0, nullptr); });
}

FSA_STATUS FsaGetCopyback(FsaHandle handle, uint32_t* state) {
  return FsaRunPublic("FsaGetCopyback", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (state == nullptr) return fsa_status::kBadParameter;
    return copyback(c, 2, state);
  });
}

FSA_STATUS FsaGetControllerStats(FsaHandle handle, uint32_t type, uint8_t* buffer, uint32_t* length) {
  return FsaRunPublic("FsaGetControllerStats", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.adapterInfoOptions & kOptionsStatistics) == 0) return fsa_status::kNotSupported;
    if (buffer == nullptr || length == nullptr) return fsa_status::kBadParameter;
    unsigned p1 = type, p2 = 0, p3 = 0;
    CT_SendReceiveFIB(&c, kCtGetStatisticData, &p1, &p2, &p3, nullptr, 0, buffer, *length, 1);
    return 1;
  });
}

FSA_STATUS FsaResetControllerStatsCounters(FsaHandle handle) {
  return FsaRunPublic("FsaResetControllerStatsCounters", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementOptions2 & kOptions2StatisticsReset) == 0) return fsa_status::kNotSupported;
    unsigned p1 = kStatisticsReset, p2 = 0, p3 = 0;
    CT_SendReceiveFIB(&c, kCtGetStatisticData, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
    return FSA_STATUS{1};
  });
}

// Discarding a logical drive's preserved write data changes the controller.
FSA_STATUS FsaClearPreservedLogicalDriveCache(FsaHandle handle, uint32_t container) {
  return FsaRunPublic("FsaClearPreservedLogicalDriveCache", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    std::vector<uint8_t> work(kSettingsPreservedWork);
    unsigned p1 = container, p2 = 0, p3 = 0;
    CT_SendReceiveFIB(&c, kCtDiscardPreservedCache, &p1, &p2, &p3, nullptr, 0, work.data(), kSettingsPreservedWork, 1);
    if (p1 == kCtStatusOk) return FSA_STATUS{1};
    return p1 == kCtResultNotSupported ? FSA_STATUS{6} : FSA_STATUS{37};
  });
}

FSA_STATUS FsaSetControllerDeviceCachePolicy(FsaHandle handle, int first, int second) {
  return FsaRunPublic("FsaSetControllerDeviceCachePolicy", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    CT_SetControllerDeviceCachePolicy(&c, first, second);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaClearControllerNvsRam(FsaHandle handle) {
  return FsaRunPublic("FsaClearControllerNvsRam", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    unsigned p1 = 0, p2 = 0, p3 = 0;
    return CT_SendReceiveFIB(&c, kVmClearNvsRamCode, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0, kVmSasNvsramAccess);
  });
}

FSA_STATUS FsaResetController(FsaHandle handle) {
  return FsaRunPublic("FsaResetController", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) { return faos_ResetController(&c); });
}

FSA_STATUS FsaGetVersionStatus(FsaHandle handle, FSA_CODE_VERSION_STATUS* status) {
  return FsaRunPublic("FsaGetVersionStatus", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (status == nullptr) return fsa_status::kBadParameter;
    faos_GetVersionStatus(&c, status);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetBusTargetLunFromDevHandle(FsaHandle handle, uint32_t device, uint32_t* bus, uint32_t* target,
                                           uint32_t* lun) {
  return FsaRunPublic("FsaGetBusTargetLunFromDevHandle", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    if (bus == nullptr || target == nullptr || lun == nullptr) return fsa_status::kBadParameter;
    const int h = static_cast<int>(device);
    *bus = FsaApiGetBusFromDeviceHandle(&c, h);
    *target = FsaApiGetTargetFromDeviceHandle(&c, h);
    *lun = FsaApiGetLunFromDeviceHandle(&c, h);
    return FSA_STATUS{1};
  });
}
