// SCSI generic pass-through (SG_IO): the version 3 header on sg and block
// nodes, the version 4 header on bsg nodes.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

struct SgIoResult {
  bool ok = false;
  uint32_t error = 0;       // errno of the failed ioctl
  uint8_t status = 0;       // SCSI status (v3 status, v4 device status)
  uint32_t transport = 0;   // v4 transport status
};

// timeoutMs goes to the header as it is.
SgIoResult SendSgIo(int fd, bool bsg, Interface::SysMod::Command::EnTransferType direction,
                    const uint8_t* cdb, uint32_t cdbLength, uint8_t* data, uint32_t dataLength,
                    uint8_t* sense, uint32_t senseLength, uint32_t timeoutMs);

}  // namespace SysMod
}  // namespace Core
