// The controller's logs the host reads and clears: the drive error table,
// the dead-drive log (VM command 21), the internal logs (FIB 911 / 912) and
// the serial console log.
//
// The log functions need bit 4 of the supplement feature bits (31 without);
// the console reads need bit 16 of the adapter information options word.
// Clearing a table or log, and resetting the NVRAM event log pointers,
// change the controller and need write access.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kDriveErrorEntrySize = 12;
inline constexpr unsigned kDeadDriveEntrySize = 56;
inline constexpr unsigned kDeadDriveHeaderSize = 32;
inline constexpr unsigned kInternalLogInfoSize = 23;
inline constexpr uint16_t kFibNvramEventLogReset = 901;
inline constexpr uint16_t kFibInternalLogInfo = 911;
inline constexpr uint16_t kFibInternalLogData = 912;
inline constexpr FSA_STATUS kFsaInternalLogInconsistent = 668;

// The device key of a channel and device: 0 (all drives) when either is
// unset (0x7FFFFFFF), else (channel & 0xFF) << 16 | (device & 0xFFFF).
uint32_t FsaDriveErrorKey(uint32_t channel, uint32_t device);

FSA_STATUS FsaClearDriveErrorTable(FsaHandle handle, uint32_t channel, uint32_t device, uint32_t selector);
// count: the room in entries in, the entries read (or on the controller) out.
FSA_STATUS FsaGetDriveErrorTable(FsaHandle handle, uint32_t* count, uint8_t* entries);
FSA_STATUS FsaGetDriveErrorTableSize(FsaHandle handle, uint32_t* size);
FSA_STATUS FsaGetDriveErrorTable2(FsaHandle handle, uint32_t length, uint8_t* buffer);
FSA_STATUS FsaClearDeadDriveLog(FsaHandle handle);
FSA_STATUS FsaGetDeadDriveLog(FsaHandle handle, uint32_t* count, uint8_t* entries);
// header: 32 bytes; length: the entry buffer's bytes in, the bytes needed
// out when 5 is returned.
FSA_STATUS FsaGetDeadDriveLog2(FsaHandle handle, uint8_t* header, uint8_t* entries, uint32_t* length);
FSA_STATUS FsaResetNvramEventLog(FsaHandle handle);
FSA_STATUS FsaGetControllerInternalLogInfo(FsaHandle handle, uint32_t type, uint8_t* info23);
FSA_STATUS FsaGetControllerInternalLogData(FsaHandle handle, uint32_t type, uint8_t* buffer, uint32_t length);
FSA_STATUS FsaGetCurrentVelkConsoleParams(FsaHandle handle, uint32_t* word1, uint32_t* size, uint32_t* position);
FSA_STATUS FsaReadVelkConsoleData(FsaHandle handle, uint32_t position, uint32_t length, uint8_t* buffer);
