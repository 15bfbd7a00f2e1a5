#include "velkor/fsa/devices/SecureErase.h"

#include <array>
#include <cstring>

#include "velkor/fsa/devices/DeviceSettings.h"
#include "velkor/fsa/devices/DeviceTransport.h"

namespace {

constexpr size_t kSecurityHandle = 12, kSecurityPassword = 23;
constexpr size_t kTaskFix = 8, kTaskHandle = 12;
constexpr FSA_STATUS kNoPasswordSet = 7;

// A payload buffer that is wiped when it goes.
struct WipedPayload {
  std::array<uint8_t, kFsaTaskPayloadSize> bytes{};
  ~WipedPayload() { common::secureWipe(bytes.data(), bytes.size()); }
  void u32(size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
};

void startTask(FSAAPI_CONTEXT* c, uint32_t type, uint32_t handle, uint32_t fix) {
  WipedPayload p;
  p.u32(0, type);
  p.u32(kTaskFix, fix);
  p.u32(kTaskHandle, handle);
  SCSI_sendfib(c, 0, kDcCreateIoTask, p.bytes.data(), kFsaTaskPayloadSize, 1);
}

// The drive security command; a password that does not fit the 32-byte
// text with its terminator is refused rather than cut.
FSA_STATUS security(FSAAPI_CONTEXT* c, uint32_t operation, uint32_t handle, const common::Secret& password) {
  if (password.size() >= kFsaPasswordRoom) return fsa_status::kBadParameter;
  WipedPayload p;
  p.u32(0, operation);
  p.u32(kSecurityHandle, handle);
  std::memcpy(p.bytes.data() + kSecurityPassword, password.reveal().data(), password.size());
  return SCSI_sendfib(c, 0, kDcDriveSecurity, p.bytes.data(), kFsaTaskPayloadSize, 0);
}

}  // namespace

void SCSI_SetATAPassword(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password) {
  const FSA_STATUS st = security(c, kFsaSecuritySetPassword, handle, password);
  if (st != 1) FsaRaise(st);
}

FSA_STATUS SCSI_ClearATAPassword(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password) {
  return security(c, kFsaSecurityClearPassword, handle, password);
}

FSA_STATUS SCSI_StartATASecureErase(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password) {
  const FSA_STATUS cleared = SCSI_ClearATAPassword(c, handle, password);
  if (cleared != 1 && cleared != kNoPasswordSet) return cleared;
  const FSA_STATUS set = security(c, kFsaSecuritySetPassword, handle, password);
  if (set != 1) return set;
  const FSA_STATUS erased = security(c, kFsaSecurityErase, handle, password);
  if (erased != 1) {
    // The drive must not stay locked with the password just set.
    SCSI_ClearATAPassword(c, handle, password);
    FsaRaise(erased);
  }
  return 1;
}

FSA_STATUS SCSI_StartSecureErase(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret* password) {
  if (password == nullptr) {
    startTask(c, kFsaTaskSecureErase, handle, 0);
    return 1;
  }
  if (password->equals(FsaDeviceSettingsOf(*c).erasePassword)) {
    const FSA_STATUS st = SCSI_StartATASecureErase(c, handle, *password);
    if (st != 1) FsaRaise(st);
    return 1;
  }
  const FSA_STATUS st = security(c, kFsaSecurityErase, handle, *password);
  if (st != 1) FsaRaise(st);
  return 1;
}
