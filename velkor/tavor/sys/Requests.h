// The request records of the device command layer besides the SCSI and BMIC
// ones. Plain records owned by the caller; their buffers are the caller's.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/SCSIRequest.h"

namespace Interface {
namespace SysMod {
namespace Command {

// One SMP request frame to an expander.
struct SMPRequest {
  uint8_t phyIdentifier;
  uint8_t portIdentifier;
  uint8_t sasAddress[8];
  uint8_t frameType;  // in: request frame type; out: response frame type
  uint8_t function;   // in: SMP function; out: the response's function byte
  uint8_t requestByte2;
  uint8_t requestByte3;
  unsigned char* requestBuffer;  // request bytes after the four header bytes
  uint32_t requestLength;        // at most 1016
  uint8_t functionResult;        // out
  uint8_t responseByte3;         // out
  unsigned char* responseBuffer;  // out: response bytes after the four header bytes
  uint32_t responseLength;        // in: size of responseBuffer
  uint32_t lowLevelStatus;        // out
};

// One NVMe admin command: the first 64 bytes of the Linux admin command
// block, the data buffer's address and length included.
struct NVMERequest {
  EnTransferType direction;
  uint32_t timeout;
  uint32_t commandDwords[16];
  uint32_t reserved;
  unsigned char* dataBuffer;
  uint32_t dataLength;
  uint32_t lowLevelStatus;    // out
  uint16_t completionStatus;  // out: command-specific, media and vendor-specific failures
};

// One ATA command, sent as ATA PASS-THROUGH (16).
struct ATARequest {
  EnTransferType direction;
  uint32_t timeout;
  uint8_t registers[32];  // 0-7 previous set, 8-15 current set, 16-27 returned registers
  unsigned char* dataBuffer;
  uint32_t dataLength;
  uint32_t lowLevelStatus;  // out
  uint16_t reserved;
  uint8_t scsiStatus;  // out
  unsigned char* senseBuffer;
  uint32_t senseLength;
};

// A block read or write on a logical drive.
struct LogicalIORequest {
  EnTransferType direction;  // In reads, any other value writes
  uint64_t lba;
  unsigned char* dataBuffer;
  uint32_t dataLength;
  uint16_t blockSize;  // 0 means 512
  uint32_t lowLevelStatus;  // out
};

// Pauses (true) or resumes (false) the background activity of a controller.
struct CSMIRequest {
  bool pause;
};

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
