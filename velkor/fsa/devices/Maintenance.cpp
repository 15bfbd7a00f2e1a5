#include "velkor/fsa/devices/Maintenance.h"

#include <cstring>
#include <string>

#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint16_t kMaintenanceSize = 480;
constexpr uint32_t kResultOk = 218;
constexpr uint32_t kResultInvalid = 219;
constexpr uint32_t kResultRefused = 144;
constexpr uint32_t kSubMfgSector = 13;
constexpr uint32_t kSubBuFlash = 14;
constexpr uint32_t kSubConsoleParams = 16;
constexpr uint32_t kSubUartCommand = 17;
constexpr uint32_t kSubCustomDefaults = 18;
constexpr uint32_t kFeatureCpld = 0x10;            // supplement feature bit 4
constexpr uint32_t kOptions3UartCommand = 1u << 18;

struct MaintenanceReply {
  uint32_t status = 0;
  uint32_t result = 0;
  uint32_t value = 0;
  uint32_t second = 0;
};

// Sends one maintenance FIB; a transport failure is raised.
MaintenanceReply send(FSAAPI_CONTEXT& c, uint32_t subCommand, uint32_t parameter, const std::string& text = {}) {
  Fib fib = Fib::request(kFibMaintenance, kMaintenanceSize);
  fib.setDataU32(8, subCommand);
  fib.setDataU32(12, parameter);
  if (!text.empty()) fib.copyIn(kFibHeaderSize + 32, text.data(), std::min<size_t>(text.size(), kMaintenanceTextRoom));
  FsaInternalSendReceiveFib(&c, fib, 1);
  return {fib.dataU32(0), fib.dataU32(8), fib.dataU32(12), fib.dataU32(20)};
}

FSA_STATUS mapped(const MaintenanceReply& r) {
  if (r.status != 0) return 37;
  if (r.result == kResultOk) return 1;
  if (r.result == kResultInvalid) return fsa_status::kBadParameter;
  if (r.result == kResultRefused) return 703;
  return 6;
}

std::string firstCharacters(const std::array<char, 64>& text, size_t n) {
  return std::string(text.data(), strnlen(text.data(), std::min(n, text.size())));
}

}  // namespace

// CPLD command 2's reply is mapped like the others': a refused command is
// not reported as done.
FSA_STATUS FsaInvokeCpldCommand(FsaHandle handle, uint32_t command, uint32_t subCommand) {
  return FsaRunPublic("FsaInvokeCpldCommand", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementFeatureBits & kFeatureCpld) == 0) return fsa_status::kNotSupported;
    const uint32_t sub = command >= 2 && command <= 5 ? command - 1 : 0;
    uint32_t parameter = 0;
    if ((command == 3 || command == 4) && (subCommand == 2 || subCommand == 3)) parameter = subCommand - 1;
    return mapped(send(c, sub, parameter));
  });
}

FSA_STATUS FsaExecuteBackupUnitOperation(FsaHandle handle, uint32_t operation, uint32_t subCommand, uint32_t* value) {
  return FsaRunPublic("FsaExecuteBackupUnitOperation", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (operation > 7) return kFsaBadBackupUnitOperation;
    const uint32_t parameter = operation == 0 && subCommand <= 2 ? subCommand + 3 : 0;
    const MaintenanceReply r = send(c, operation + 5, parameter);
    if (r.status == 0 && r.result == kResultOk && (operation == 2 || operation == 5 || operation == 6) &&
        value != nullptr)
      *value = r.value;
    return mapped(r);
  });
}

FSA_STATUS FsaUpdateControllerMfgSector(FsaHandle handle, FSA_MFG_SECTOR_REQUEST request) {
  return FsaRunPublic("FsaUpdateControllerMfgSector", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (request.type == 0) return mapped(send(c, kSubMfgSector, 6, firstCharacters(request.text, 16)));
    if (request.type == 1) return mapped(send(c, kSubMfgSector, 7, firstCharacters(request.text, 11)));
    return kFsaBadMfgRequest;
  });
}

FSA_STATUS FsaUpdateBackupUnitFlash(FsaHandle handle, FSA_BU_FLASH_REQUEST request) {
  return FsaRunPublic("FsaUpdateBackupUnitFlash", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (request.type != 0) return kFsaBadBuFlashRequest;
    return mapped(send(c, kSubBuFlash, 0, firstCharacters(request.text, 11)));
  });
}

FSA_STATUS FsaGetRuntimeVelkConsoleParams(FsaHandle handle, uint32_t* size, uint32_t* position) {
  return FsaRunPublic("FsaGetRuntimeVelkConsoleParams", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    const MaintenanceReply r = send(c, kSubConsoleParams, 0);
    if (r.status != 0) return 37;
    if (r.result == kResultInvalid) return fsa_status::kBadParameter;
    if (r.result != kResultOk) return 6;
    if (size != nullptr) *size = r.second;
    if (position != nullptr) *position = r.value;
    return 1;
  });
}

FSA_STATUS FsaExecuteVelkUartCommand(FsaHandle handle, const char* command, uint32_t* maxLength) {
  return FsaRunPublic("FsaExecuteVelkUartCommand", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementOptions3 & kOptions3UartCommand) == 0) return kFsaNoUartCommand;
    if (command == nullptr) return fsa_status::kBadParameter;
    const size_t length = strnlen(command, kMaintenanceTextRoom);
    if (length >= kMaintenanceTextRoom) {
      if (maxLength != nullptr) *maxLength = kMaintenanceTextRoom;
      return kFsaUartTextTooLong;
    }
    const MaintenanceReply r = send(c, kSubUartCommand, 0, std::string(command, length));
    if (r.status != 0) return 37;
    if (r.result == kResultOk) return 1;
    return r.result == kResultInvalid ? fsa_status::kBadParameter : 6;
  });
}

FSA_STATUS FsaApplyCustomDefaults(FsaHandle handle) {
  return FsaRunPublic("FsaApplyCustomDefaults", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) { return mapped(send(c, kSubCustomDefaults, 0)); });
}
