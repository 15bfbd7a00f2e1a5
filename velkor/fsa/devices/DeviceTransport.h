// Device commands: FIB 500 with VM command 3 (KM_Ioctl), object type 9, the
// adapter's SCSI method, an object id and a control command, followed by a
// payload of at most 456 bytes that the answer overwrites.
//
// Offers:
//   SCSI_sendfib           one device command (resent once after a transport
//                          failure) with its firmware status mapped to FSA
//   FsaMapDeviceStatus     that map
//   FsaDisableDebugLogs    switches the call and FIB traces off for good
//   kDc...                 the control commands this layer names
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kDcGetDeviceProbeInfo = 5;
inline constexpr uint32_t kDcGetBusInfo = 9;
inline constexpr uint32_t kDcEnhancedGetDeviceProbeInfo = 11;
inline constexpr uint32_t kDcEnhancedGetBusInfo = 12;
inline constexpr uint32_t kDcCreateIoTask = 48;
inline constexpr uint32_t kDcDriveSecurity = 52;  // carries a password
inline constexpr uint32_t kDcTargetDeviceControl = 80;
inline constexpr uint32_t kDcFlashNewCode = 82;
inline constexpr uint32_t kDcNexusControl = 96;

inline constexpr uint32_t kDeviceObjectDrive = 9;
inline constexpr unsigned kDeviceMaxPayload = 456;
inline constexpr size_t kDevicePayloadOffset = 52;

// data is both the payload and the answer (length bytes each way).
FSA_STATUS SCSI_sendfib(FSAAPI_CONTEXT* context, uint32_t objectId, uint32_t control, void* data,
                        unsigned length, int raise);
// The firmware's answer status of a device command as an FSA status.
FSA_STATUS FsaMapDeviceStatus(uint32_t control, uint32_t status, uint32_t firstAnswerWord);

int FsaDisableDebugLogs();
