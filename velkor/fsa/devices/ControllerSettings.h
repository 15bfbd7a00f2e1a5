// Controller settings and maintenance calls: copyback, controller
// statistics, the preserved cache of a logical drive, the controller-wide
// device cache policy, NVS RAM clearing, controller reset, the driver's
// version status and a device handle's bus, target and LUN.
//
// Copyback answers are mapped from the firmware's command status (218
// success, 219 7, 226 31, other 6), so that a refused change is not
// reported as made; discarding a preserved cache needs write access.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/OsServices.h"

inline constexpr unsigned kCtCopybackEnable = 216;
inline constexpr unsigned kCtGetStatisticData = 244;
inline constexpr unsigned kCtDiscardPreservedCache = 258;

FSA_STATUS FsaSetCopyback(FsaHandle handle, int on);
FSA_STATUS FsaGetCopyback(FsaHandle handle, uint32_t* state);
// length: the buffer's bytes.
FSA_STATUS FsaGetControllerStats(FsaHandle handle, uint32_t type, uint8_t* buffer, uint32_t* length);
FSA_STATUS FsaResetControllerStatsCounters(FsaHandle handle);
FSA_STATUS FsaClearPreservedLogicalDriveCache(FsaHandle handle, uint32_t container);
FSA_STATUS FsaSetControllerDeviceCachePolicy(FsaHandle handle, int first, int second);
FSA_STATUS FsaClearControllerNvsRam(FsaHandle handle);
FSA_STATUS FsaResetController(FsaHandle handle);
FSA_STATUS FsaGetVersionStatus(FsaHandle handle, FSA_CODE_VERSION_STATUS* status);
FSA_STATUS FsaGetBusTargetLunFromDevHandle(FsaHandle handle, uint32_t device, uint32_t* bus, uint32_t* target,
                                           uint32_t* lun);
