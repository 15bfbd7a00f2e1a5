#include "velkor/tavor/sys/KeyMaterial.h"

#include <algorithm>
#include <vector>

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

bool carriesOptionRomPassword(const uint8_t* cdb, uint32_t cdbLength) {
  return cdb != nullptr && cdbLength > 6 && (cdb[0] == 0x26 || cdb[0] == 0x27) &&
         (cdb[6] == 0x63 || cdb[6] == 0x64);
}

void LogCommandData(int level, const uint8_t* cdb, uint32_t cdbLength, const void* data, int size) {
  if (carriesKeyMaterial(cdb, cdbLength)) {
    Common::DebugLogger::Log(level, "      (%d bytes of key material withheld)", size);
    return;
  }
  if (carriesOptionRomPassword(cdb, cdbLength) && data != nullptr && size > 0) {
    std::vector<uint8_t> shown(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    for (std::size_t i = kOptionRomPasswordOffset;
         i < std::min<std::size_t>(shown.size(), kOptionRomPasswordOffset + kOptionRomPasswordLength); ++i)
      shown[i] = '*';
    Common::DebugLogger::LogDataBuffer(level, shown.data(), size);
    return;
  }
  Common::DebugLogger::LogDataBuffer(level, data, size);
}

}  // namespace SysMod
}  // namespace Core
