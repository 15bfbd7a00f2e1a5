#include "velkor/tavor/sys/NVMECommandHandler.h"

#include <cstring>

#include "velkor/tavor/sys/SendIOCTL.h"

namespace Core {
namespace SysMod {

bool NVMECommandHandler::SendNVMECommand(OpenDeviceNode& node, const uint32_t (&dwords)[16],
                                         uint16_t& completionStatus) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  uint8_t command[72] = {};
  std::memcpy(command, dwords, 64);
  const bool ok = SendIOCTL(node.fd, kNvmeAdminCommand, command, lastError_, kIoctlTries);
  const uint32_t type = (lastError_ >> 8) & 0xFF;
  if (!ok && (type == 1 || type == 2 || type == 7)) {
    completionStatus = static_cast<uint16_t>(lastError_);
    lastError_ = 0;
  }
  return ok;
}

}  // namespace SysMod
}  // namespace Core
