// A device as older adapters describe it through device commands: the
// conversions between an identifier and the firmware's drive handle, the
// device-probe answer and the next device of the walk.
//
// Offers:
//   SCSI_GetInternalID / SCSI_GetStandardID   identifier <-> drive handle
//   EnhancedGetDeviceProbeInfo_CSS            the probe answer (204 bytes)
//   SCSI_GetDeviceProbeInfo                   control 11, or 5 (version 0)
//                                             when 11 is not supported
//   SCSI_GetDeviceProbeInfoIsSupported        whether a field is in the answer
//   SCSI_GetNextDeviceHandle                  control 1: the device after one
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kDcNextDevice = 1;
inline constexpr uint32_t kDcReadModePage = 17;
inline constexpr uint32_t kDcGetDeviceStatus = 67;
inline constexpr unsigned kProbeInfoSize = 204;
inline constexpr unsigned kProbeInfoOldSize = 108;

struct EnhancedGetDeviceProbeInfo_CSS {
  std::array<uint8_t, kProbeInfoSize> bytes{};
  uint8_t u8(size_t at) const { return bytes[at]; }
  uint32_t u32(size_t at) const;
  uint32_t version() const { return u32(108); }
};

// -1 when the device is beyond the adapter's targets or its handle does not
// carry its bus and LUN.
int32_t SCSI_GetInternalID(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device);
void SCSI_GetStandardID(FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE* device, uint32_t handle);
FSA_STATUS SCSI_GetDeviceProbeInfo(FSAAPI_CONTEXT* context, uint32_t handle, EnhancedGetDeviceProbeInfo_CSS* info);
bool SCSI_GetDeviceProbeInfoIsSupported(const EnhancedGetDeviceProbeInfo_CSS* info, unsigned offset);
// The handle of the device after `after` (null: the first device); a
// failure means there is none.
FSA_STATUS SCSI_GetNextDeviceHandle(FSAAPI_CONTEXT* context, const uint32_t* after, uint32_t* next);
