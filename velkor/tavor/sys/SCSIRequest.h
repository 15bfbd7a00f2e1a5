// One SCSI pass-through request as the OS access layer carries it to a
// device. A plain record owned by the caller; the buffers it points to belong
// to the caller and must stay valid for the call.
#pragma once

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

// Data direction of a request.
enum EnTransferType : uint32_t {
  TRANSFER_IN = 0,
  TRANSFER_OUT = 2,
  TRANSFER_IN_OUT = 4,
  TRANSFER_NONE = 5,
};

struct SCSIRequest {
  EnTransferType direction;
  uint32_t timeout;  // seconds
  unsigned char* cdb;
  uint8_t cdbLength;
  unsigned char* dataBuffer;
  uint32_t dataLength;
  int32_t lowLevelStatus;  // out: 0, an errno or a transport status
  uint16_t commandStatus;  // out: sense bytes returned / controller path status
  uint8_t scsiStatus;      // out: SCSI status byte
  unsigned char* senseBuffer;
  uint32_t senseLength;
};

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
