// Block reads and writes of a logical drive: READ (16) / WRITE (16) to the
// drive's address, or a BMIC read or write to its controller.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/Requests.h"

namespace Core {
namespace SysMod {

class SCSICommandHandler;

class LogicalIOCommandHandler {
 public:
  bool SendLogicalIOCommand(OpenDeviceNode& node, uint16_t protocol, const std::string& address,
                            const std::string& parentAddress,
                            Interface::SysMod::Command::EnTransferType direction, uint64_t lba,
                            uint8_t* data, uint32_t dataLength, uint16_t blockSize);
  uint32_t lastError() const { return lastError_; }

 private:
  bool finish(const SCSICommandHandler& scsi, bool sent, uint8_t status);
  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
