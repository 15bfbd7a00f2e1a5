// The secure-erase task (control 48) and the drive security operations
// (control 52: set, clear, erase) that carry a password. The verify and zero
// tasks are DeviceControls'.
//
// The password travels only in the device command's payload, which the
// transport never traces, and every buffer that held it is wiped. An ATA
// secure erase that fails after the drive's password was set clears the
// password again, so no drive is left locked.
//
// Offers:
//   SCSI_SetATAPassword (raises), SCSI_ClearATAPassword (returns)
//   SCSI_StartATASecureErase, SCSI_StartSecureErase
#pragma once

#include <cstdint>

#include "common/Secret.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kFsaTaskPayloadSize = 56;
inline constexpr uint32_t kFsaTaskSecureErase = 9;
inline constexpr uint32_t kFsaSecurityErase = 11, kFsaSecuritySetPassword = 12, kFsaSecurityClearPassword = 13;

void SCSI_SetATAPassword(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password);
FSA_STATUS SCSI_ClearATAPassword(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password);
// Clear, set, erase; a failure after the set clears the password again.
FSA_STATUS SCSI_StartATASecureErase(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret& password);
// No password: the firmware's own secure-erase task. The erase password
// setting: the ATA secure erase above. Any other password: the erase with
// it. Failures are raised.
FSA_STATUS SCSI_StartSecureErase(FSAAPI_CONTEXT* c, uint32_t handle, const common::Secret* password);
