#include "velkor/fsa/devices/DeviceProbe.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"

uint32_t EnhancedGetDeviceProbeInfo_CSS::u32(size_t at) const {
  return common::ByteView(bytes).u32le(at).value_or(0);
}

int32_t SCSI_GetInternalID(FSAAPI_CONTEXT* c, const FSA_STORAGE_DEVICE* d) {
  if (c == nullptr || d == nullptr || d->target > c->highestTarget) return -1;
  const int handle = FsaApiGetDevtFromBLT(c, static_cast<int>(d->busNumber), static_cast<int>(d->target),
                                          static_cast<int>(d->lun));
  if (FsaApiGetLunFromDeviceHandle(c, handle) != d->lun || FsaApiGetBusFromDeviceHandle(c, handle) != d->busNumber) {
    return -1;
  }
  return handle;
}

void SCSI_GetStandardID(FSAAPI_CONTEXT* c, FSA_STORAGE_DEVICE* d, uint32_t handle) {
  const int h = static_cast<int>(handle);
  d->storageDeviceType = 0;
  d->busNumber = FsaApiGetBusFromDeviceHandle(c, h);
  d->target = FsaApiGetTargetFromDeviceHandle(c, h);
  d->lun = FsaApiGetLunFromDeviceHandle(c, h);
  d->adapterSerial = c->adapterSerial;
}

FSA_STATUS SCSI_GetDeviceProbeInfo(FSAAPI_CONTEXT* c, uint32_t handle, EnhancedGetDeviceProbeInfo_CSS* info) {
  if (c == nullptr || info == nullptr) return fsa_status::kBadParameter;
  info->bytes.fill(0);
  const FSA_STATUS enhanced = SCSI_sendfib(c, handle, kDcEnhancedGetDeviceProbeInfo, info->bytes.data(), kProbeInfoSize, 0);
  if (enhanced != fsa_status::kDeviceCommandFailed) return enhanced;
  info->bytes.fill(0);
  const FSA_STATUS old = SCSI_sendfib(c, handle, kDcGetDeviceProbeInfo, info->bytes.data(), kProbeInfoOldSize, 0);
  std::memset(info->bytes.data() + 108, 0, 4);  // version 0
  return old == fsa_status::kDeviceCommandFailed ? fsa_status::kDeviceNotFound : old;
}

bool SCSI_GetDeviceProbeInfoIsSupported(const EnhancedGetDeviceProbeInfo_CSS* info, unsigned offset) {
  if (info == nullptr) return false;
  if (offset <= 107) return true;
  return offset <= 120 && info->version() > 1;
}

FSA_STATUS SCSI_GetNextDeviceHandle(FSAAPI_CONTEXT* c, const uint32_t* after, uint32_t* next) {
  uint32_t request[3] = {0, 0, 1};
  if (after != nullptr) {
    request[0] = *after;
    request[1] = *after;
    request[2] = 2;
  }
  const FSA_STATUS st = SCSI_sendfib(c, 0, kDcNextDevice, request, sizeof request, 0);
  if (st != 1) return st;
  *next = request[0];
  return 1;
}
