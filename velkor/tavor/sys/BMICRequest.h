// One BMIC command for a controller: the opcode, its block and drive numbers
// and the data buffer. Owned by the caller, as the SCSI request is.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/SCSIRequest.h"

namespace Interface {
namespace SysMod {
namespace Command {

struct BMICRequest {
  EnTransferType direction;  // In makes a BMIC read (0x26), anything else a write (0x27)
  uint32_t timeout;          // seconds
  uint8_t command;           // the BMIC opcode
  uint32_t blockNumber;
  uint16_t driveNumber;
  unsigned char* dataBuffer;
  uint32_t dataLength;
  uint32_t lowLevelStatus;  // out: the transport's last error
  uint16_t commandStatus;   // out: CISS command status (protocol 0 only, else 0)
  uint8_t scsiStatus;       // out
  unsigned char* senseBuffer;
  uint32_t senseLength;
  uint32_t blockCount;  // transfer length in blocks; 0: dataLength in bytes
};

// The one byte handed to the controller-reset ioctl.
struct ControllerResetRequest {
  uint8_t value;
};

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
