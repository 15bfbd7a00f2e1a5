// NVMe admin commands through the Linux admin ioctl of an NVMe controller node.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/OpenDeviceNode.h"

namespace Core {
namespace SysMod {

class NVMECommandHandler {
 public:
  // The 16 dwords (data address and length inside them) become the first
  // 64 bytes of the 72-byte admin command. A command-specific, media or
  // vendor-specific status goes to completionStatus and leaves the last
  // error 0; any other status or errno stays in the last error.
  bool SendNVMECommand(OpenDeviceNode& node, const uint32_t (&dwords)[16],
                       uint16_t& completionStatus);
  uint32_t lastError() const { return lastError_; }

 private:
  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
