// Device commands that start background tasks on a drive and the firmware
// blink of a drive.
//
// Offers:
//   SCSI_StartVerify     control 48, task type 4 with the fix flag (raises;
//                        a refusal 72 raises 518)
//   SCSI_StartZero       control 48, task type 6 (raises)
//   SCSI_FWBlinkDrive    container command 241 (its result is not looked at)
//   SCSI_hasDosPartition whether a slice's type is 3
#pragma once

#include <cstdint>

#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/Context.h"

inline constexpr unsigned kTaskPayloadSize = 56;

void SCSI_StartVerify(FSAAPI_CONTEXT* context, uint32_t driveHandle, uint32_t fix);
void SCSI_StartZero(FSAAPI_CONTEXT* context, uint32_t driveHandle);
void SCSI_FWBlinkDrive(FSAAPI_CONTEXT* context, uint32_t driveHandle, uint32_t on);
bool SCSI_hasDosPartition(FSAAPI_CONTEXT* context, int32_t slice);
