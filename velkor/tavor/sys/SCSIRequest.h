// Data direction and the SCSI request record that the OS access layer
// carries to a device. Records are plain and owned by the caller; the
// buffers they point to belong to the caller and must stay valid for the call.
#pragma once

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

// Direction of a command's data buffer.
enum EnTransferType : uint32_t {
  TRANSFER_IN = 0,             // "In": from the device into the buffer
  TRANSFER_READ_MESSAGE = 1,   // read, understood only by the CISS message form
  TRANSFER_OUT = 2,            // "Out": from the buffer to the device
  TRANSFER_WRITE_MESSAGE = 3,  // write, understood only by the CISS message form
  TRANSFER_IN_OUT = 4,         // "InOut": both ways through the same buffer
  TRANSFER_NONE = 5,           // "None"
};

struct SCSIRequest {
  EnTransferType direction;
  uint32_t timeout;  // seconds
  unsigned char* cdb;
  uint8_t cdbLength;
  unsigned char* dataBuffer;
  uint32_t dataLength;      // in/out: buffer size
  uint32_t lowLevelStatus;  // out: 0, an errno or a transport status
  uint16_t commandStatus;   // out: set to 0, not filled for SCSI requests
  uint8_t scsiStatus;       // out: SCSI status byte
  unsigned char* senseBuffer;  // out; may be null
  uint32_t senseLength;        // in: sense buffer size
};

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
