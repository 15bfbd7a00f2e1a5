#include "velkor/tavor/sys/ATACommandHandler.h"

#include <cerrno>
#include <cstring>

#include "velkor/tavor/common/DebugLogger.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

void ATACommandHandler::BuildCommandBlock(const ATARequest& r, uint8_t (&b)[16]) {
  const uint8_t* reg = r.registers;
  b[0] = 0x85;
  b[1] = r.direction == TRANSFER_IN ? 0x09
         : (r.direction == TRANSFER_OUT || r.direction == TRANSFER_IN_OUT) ? 0x0B
                                                                           : 0x07;
  b[2] = r.direction == TRANSFER_IN ? 0x2E : 0x26;
  b[3] = reg[0];
  b[4] = reg[8];
  b[5] = reg[1] != 0 ? reg[1] : static_cast<uint8_t>(r.dataLength >> 17);
  b[6] = reg[9] != 0 ? reg[9] : static_cast<uint8_t>(r.dataLength >> 9);
  b[7] = reg[2];
  b[8] = reg[10];
  b[9] = reg[3];
  b[10] = reg[11];
  b[11] = reg[4];
  b[12] = reg[12];
  b[13] = reg[13];
  b[14] = reg[14];
  b[15] = 0;
}

namespace {

bool descriptorWithAtaReturn(const uint8_t* s) {
  return (s[0] == 0x72 || s[0] == 0x73) && s[7] != 0 && s[8] == 0x09 && s[9] == 0x0C;
}

}  // namespace

bool ATACommandHandler::CheckSenseData(const uint8_t* s, uint32_t count) {
  if (count == 0 || s == nullptr) return false;
  if (descriptorWithAtaReturn(s)) return (s[21] & 1) == 0;
  // Fixed format carries the ATA registers only with the pass-through's own
  // keys (no sense, recovered error); a refusal such as ILLEGAL REQUEST
  // means the command never reached the drive.
  if (s[0] == 0x70 || s[0] == 0x71) return (s[2] & 0x0F) <= 1 && (s[4] & 1) == 0;
  return s[0] == 0;
}

void ATACommandHandler::ReadReturnedRegisters(const uint8_t* s, uint8_t (&reg)[32]) {
  std::memset(reg + 16, 0, 12);
  reg[27] = s[0];
  if (s[0] == 0x70 || s[0] == 0x71) {
    reg[16] = s[3];
    reg[26] = s[4];
    reg[25] = s[5];
    reg[18] = s[6];
    if (s[7] > 3) {
      reg[23] = s[8];
      reg[24] = s[9];
      reg[22] = s[10];
      reg[20] = s[11];
    }
  } else if (descriptorWithAtaReturn(s)) {
    std::memcpy(reg + 16, s + 11, 11);
  }
}

bool ATACommandHandler::SendATACommand(OpenDeviceNode& node, ATARequest&) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  Common::DebugLogger::Log(32, "The native ATA path is not available on this platform");
  lastError_ = ENOSYS;
  return false;
}

}  // namespace SysMod
}  // namespace Core
