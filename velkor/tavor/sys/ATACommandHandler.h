// ATA commands as ATA PASS-THROUGH (16): the command block from the request's
// registers, and the returned registers read back from the sense data.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/Requests.h"

namespace Core {
namespace SysMod {

class ATACommandHandler {
 public:
  // The 16-byte command block of a request.
  static void BuildCommandBlock(const Interface::SysMod::Command::ATARequest& request,
                                uint8_t (&block)[16]);
  // Whether the sense data shows the command done without an ATA error.
  static bool CheckSenseData(const uint8_t* sense, uint32_t count);
  // Fills returned registers 16-27 from the sense data.
  static void ReadReturnedRegisters(const uint8_t* sense, uint8_t (&registers)[32]);

  // The native ATA path of the platform, which this system does not have:
  // always false (the node's open error when it did not open, else ENOSYS).
  bool SendATACommand(OpenDeviceNode& node, Interface::SysMod::Command::ATARequest& request);

  uint32_t lastError() const { return lastError_; }

 private:
  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
