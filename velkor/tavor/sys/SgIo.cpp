#include "velkor/tavor/sys/SgIo.h"

#include <linux/bsg.h>
#include <scsi/sg.h>

#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/SendIOCTL.h"

namespace Core {
namespace SysMod {

using Interface::SysMod::Command::EnTransferType;
using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_IN_OUT;
using Interface::SysMod::Command::TRANSFER_OUT;

namespace {

uint64_t address(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

SgIoResult sendV4(int fd, EnTransferType direction, const uint8_t* cdb, uint32_t cdbLength,
                  uint8_t* data, uint32_t dataLength, uint8_t* sense, uint32_t senseLength,
                  uint32_t timeoutMs) {
  sg_io_v4 header{};
  header.guard = 'Q';
  header.protocol = BSG_PROTOCOL_SCSI;
  header.subprotocol = BSG_SUB_PROTOCOL_SCSI_CMD;
  header.request = address(cdb);
  header.request_len = cdbLength;
  header.response = address(sense);
  header.max_response_len = senseLength;
  if (direction == TRANSFER_IN || direction == TRANSFER_IN_OUT) {
    header.din_xferp = address(data);
    header.din_xfer_len = dataLength;
  }
  if (direction == TRANSFER_OUT || direction == TRANSFER_IN_OUT) {
    header.dout_xferp = address(data);
    header.dout_xfer_len = dataLength;
  }
  header.timeout = timeoutMs;
  SgIoResult result;
  result.ok = SendIOCTL(fd, kSgIoRequest, &header, result.error, kIoctlTries);
  result.status = static_cast<uint8_t>(header.device_status);
  result.transport = header.transport_status;
  if (!result.ok) {
    Common::DebugLogger::Log(32, "SGIO transport_status: 0x%08X", header.transport_status);
    Common::DebugLogger::Log(32, "SGIO driver_status: 0x%08X", header.driver_status);
  }
  return result;
}

SgIoResult sendV3(int fd, EnTransferType direction, const uint8_t* cdb, uint32_t cdbLength,
                  uint8_t* data, uint32_t dataLength, uint8_t* sense, uint32_t senseLength,
                  uint32_t timeoutMs) {
  sg_io_hdr_t header{};
  header.interface_id = 'S';
  switch (direction) {
    case TRANSFER_IN: header.dxfer_direction = SG_DXFER_FROM_DEV; break;
    case TRANSFER_OUT: header.dxfer_direction = SG_DXFER_TO_DEV; break;
    case TRANSFER_IN_OUT: header.dxfer_direction = SG_DXFER_TO_FROM_DEV; break;
    default: header.dxfer_direction = SG_DXFER_NONE; break;
  }
  header.cmd_len = static_cast<unsigned char>(cdbLength);
  header.mx_sb_len = static_cast<unsigned char>(senseLength);
  header.dxfer_len = dataLength;
  header.dxferp = data;
  header.cmdp = const_cast<uint8_t*>(cdb);
  header.sbp = sense;
  header.timeout = timeoutMs;
  SgIoResult result;
  result.ok = SendIOCTL(fd, kSgIoRequest, &header, result.error, kIoctlTries);
  result.status = header.status;
  if (!result.ok) {
    Common::DebugLogger::Log(32, "IOCTL error: %u", result.error);
    Common::DebugLogger::Log(32, "SGIO host_status: 0x%04X", header.host_status);
    Common::DebugLogger::Log(32, "SGIO driver_status: 0x%04X", header.driver_status);
  }
  return result;
}

}  // namespace

SgIoResult SendSgIo(int fd, bool bsg, EnTransferType direction, const uint8_t* cdb,
                    uint32_t cdbLength, uint8_t* data, uint32_t dataLength, uint8_t* sense,
                    uint32_t senseLength, uint32_t timeoutMs) {
  return bsg ? sendV4(fd, direction, cdb, cdbLength, data, dataLength, sense, senseLength,
                      timeoutMs)
             : sendV3(fd, direction, cdb, cdbLength, data, dataLength, sense, senseLength,
                      timeoutMs);
}

}  // namespace SysMod
}  // namespace Core
