#include "velkor/fsa/devices/DeviceControls.h"

#include <array>
#include <cstring>

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/FsaStatus.h"

namespace {

constexpr uint32_t kTaskVerify = 4;
constexpr uint32_t kTaskZero = 6;
constexpr FSA_STATUS kVerifyNotStarted = 518;
constexpr unsigned kCtIdentifyDevice = 241;
constexpr uint32_t kDosSlice = 3;

// The task payload: 0 type, 8 fix flag, 12 drive handle; the rest 0.
std::array<uint8_t, kTaskPayloadSize> taskPayload(uint32_t type, uint32_t fix, uint32_t handle) {
  std::array<uint8_t, kTaskPayloadSize> p{};
  std::memcpy(p.data(), &type, 4);
  std::memcpy(p.data() + 8, &fix, 4);
  std::memcpy(p.data() + 12, &handle, 4);
  return p;
}

}  // namespace

void SCSI_StartVerify(FSAAPI_CONTEXT* c, uint32_t handle, uint32_t fix) {
  auto p = taskPayload(kTaskVerify, fix, handle);
  const FSA_STATUS st = SCSI_sendfib(c, 0, kDcCreateIoTask, p.data(), kTaskPayloadSize, 0);
  if (st == fsa_status::kDeviceCommandFailed) FsaRaise(kVerifyNotStarted);
  if (st != 1) FsaRaise(st);
}

void SCSI_StartZero(FSAAPI_CONTEXT* c, uint32_t handle) {
  auto p = taskPayload(kTaskZero, 0, handle);
  SCSI_sendfib(c, 0, kDcCreateIoTask, p.data(), kTaskPayloadSize, 1);
}

void SCSI_FWBlinkDrive(FSAAPI_CONTEXT* c, uint32_t handle, uint32_t on) {
  unsigned p1 = on, p2 = handle, p3 = 0;
  CT_SendReceiveFIB(c, kCtIdentifyDevice, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
}

bool SCSI_hasDosPartition(FSAAPI_CONTEXT* c, int32_t slice) {
  if (slice < 0) return false;
  uint32_t type = 0;
  CT_GetSliceInfo(c, static_cast<uint32_t>(slice), nullptr, nullptr, nullptr, nullptr, nullptr, &type);
  return type == kDosSlice;
}
