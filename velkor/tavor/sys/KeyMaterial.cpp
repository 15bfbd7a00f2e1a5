#include "velkor/tavor/sys/KeyMaterial.h"

#include "velkor/tavor/common/DebugLogger.h"

namespace Core {
namespace SysMod {

bool isKeyMaterialBmicOpcode(uint8_t opcode) {
  switch (opcode) {
    case 0x1E:  // encryption settings
    case 0x73:  // key records
    case 0x74:
      return true;
    default:
      return false;
  }
}

bool isKeyMaterialScsiOpcode(uint8_t opcode) {
  switch (opcode) {
    case 0x86:  // ACCESS CONTROL IN
    case 0x87:  // ACCESS CONTROL OUT
    case 0xA2:  // SECURITY PROTOCOL IN
    case 0xB5:  // SECURITY PROTOCOL OUT
      return true;
    default:
      return false;
  }
}

bool carriesKeyMaterial(const uint8_t* cdb, uint32_t cdbLength) {
  if (cdb == nullptr || cdbLength == 0) return false;
  if (cdb[0] == 0x26 || cdb[0] == 0x27)  // BMIC read, BMIC write
    return cdbLength > 6 && isKeyMaterialBmicOpcode(cdb[6]);
  return isKeyMaterialScsiOpcode(cdb[0]);
}

void LogCommandData(int level, const uint8_t* cdb, uint32_t cdbLength, const void* data, int size) {
  if (carriesKeyMaterial(cdb, cdbLength)) {
    Common::DebugLogger::Log(level, "      (%d bytes of key material withheld)", size);
    return;
  }
  Common::DebugLogger::LogDataBuffer(level, data, size);
}

}  // namespace SysMod
}  // namespace Core
