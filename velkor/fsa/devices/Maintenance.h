// Controller maintenance requests: FIB 913 with a sub-command (CPLD
// commands, backup-unit operations, the manufacturing sector, the
// backup-unit flash, the runtime console parameters, a UART console command
// line, the custom defaults). Each is sent once; the controller's result
// code 218 is success, 219 an invalid request (7), 144 703, any other 6, and
// a reply status other than 0 means the request was not handled (37).
//
// Every request that can change the controller needs write access: the
// CPLD commands and UART command lines as well as the backup-unit,
// manufacturing, flash and custom-default requests.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint16_t kFibMaintenance = 913;
inline constexpr unsigned kMaintenanceTextRoom = 448;

inline constexpr FSA_STATUS kFsaBadBackupUnitOperation = 741;
inline constexpr FSA_STATUS kFsaBadMfgRequest = 751;
inline constexpr FSA_STATUS kFsaBadBuFlashRequest = 763;
inline constexpr FSA_STATUS kFsaUartTextTooLong = 774;
inline constexpr FSA_STATUS kFsaNoUartCommand = 775;

// A request type (0: controller WWN, 16 characters; 1: serial number, 11
// characters) and the text the caller validated.
struct FSA_MFG_SECTOR_REQUEST {
  uint32_t type = 0;
  std::array<char, 64> text{};
};
// Type 0 and the 11-character text for the backup unit's flash.
struct FSA_BU_FLASH_REQUEST {
  uint32_t type = 0;
  std::array<char, 64> text{};
};

FSA_STATUS FsaInvokeCpldCommand(FsaHandle handle, uint32_t command, uint32_t subCommand);
FSA_STATUS FsaExecuteBackupUnitOperation(FsaHandle handle, uint32_t operation, uint32_t subCommand, uint32_t* value);
FSA_STATUS FsaUpdateControllerMfgSector(FsaHandle handle, FSA_MFG_SECTOR_REQUEST request);
FSA_STATUS FsaUpdateBackupUnitFlash(FsaHandle handle, FSA_BU_FLASH_REQUEST request);
FSA_STATUS FsaGetRuntimeVelkConsoleParams(FsaHandle handle, uint32_t* size, uint32_t* position);
// maxLength receives 448 when the text is too long.
FSA_STATUS FsaExecuteVelkUartCommand(FsaHandle handle, const char* command, uint32_t* maxLength);
FSA_STATUS FsaApplyCustomDefaults(FsaHandle handle);
