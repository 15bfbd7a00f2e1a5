#include "velkor/tavor/sys/LogicalIOCommandHandler.h"

#include <cerrno>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

void putBig(uint8_t* b, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// The logical drive's number: LUN bytes 0-1 of the CISS form, the BMIC
// form's number, else 0.
uint16_t driveNumber(const std::string& address) {
  if (startsWith(address, "CISS")) {
    const DecodedAddress d = DecodeAddress(address);
    return static_cast<uint16_t>(d.lun[0] | d.lun[1] << 8);
  }
  if (startsWith(address, "BMIC"))
    return Conversion::toNumber<uint16_t>(address.size() > 5 ? address.substr(5) : std::string());
  return 0;
}

}  // namespace

// The request carries no status byte: a block transfer the device refused
// (any status but GOOD) moved nothing and fails, with EIO as its error.
bool LogicalIOCommandHandler::finish(const SCSICommandHandler& scsi, bool sent, uint8_t status) {
  lastError_ = scsi.lastError();
  if (sent && status != 0) {
    lastError_ = EIO;
    return false;
  }
  return sent;
}

bool LogicalIOCommandHandler::SendLogicalIOCommand(OpenDeviceNode& node, uint16_t protocol,
                                                   const std::string& address,
                                                   const std::string& parentAddress,
                                                   EnTransferType direction, uint64_t lba,
                                                   uint8_t* data, uint32_t dataLength,
                                                   uint16_t blockSize) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  const uint32_t count = dataLength / (blockSize == 0 ? 512u : blockSize);
  const bool read = direction == TRANSFER_IN;
  uint8_t block[16] = {};
  uint32_t length = dataLength;
  uint8_t status = 0;
  uint32_t senseLength = 0;
  SCSICommandHandler scsi;
  bool ok = false;
  if (protocol == 2 || protocol == 4) {
    const uint16_t drive = driveNumber(address);
    block[0] = read ? 0x26 : 0x27;
    block[1] = static_cast<uint8_t>(drive);
    putBig(block + 2, lba & 0xFFFFFFFFu, 4);
    block[6] = read ? 0x20 : 0x30;
    putBig(block + 7, count & 0xFFFF, 2);
    block[9] = static_cast<uint8_t>(drive >> 8);
    putBig(block + 10, lba >> 32, 4);
    putBig(block + 14, count >> 16, 2);
    ok = scsi.SendSCSICommand(node, protocol, parentAddress, parentAddress, "ARRAY_CONTROLLER",
                              direction, block, 16, data, length, 60, nullptr, senseLength, status,
                              nullptr);
    return finish(scsi, ok, status);
  }
  if (protocol == 0 || protocol == 7 || protocol == 8) {
    block[0] = read ? 0x88 : 0x8A;
    putBig(block + 2, lba, 8);
    putBig(block + 10, count, 4);
    ok = scsi.SendSCSICommand(node, protocol, address, parentAddress, "LOGICAL_DRIVE", direction,
                              block, 16, data, length, 60, nullptr, senseLength, status, nullptr);
    return finish(scsi, ok, status);
  }
  lastError_ = EPROTONOSUPPORT;
  return false;
}

}  // namespace SysMod
}  // namespace Core
