#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "common/ByteView.h"
#include "velkor/tavor/sys/KeyMaterial.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/CommandLog.h"
#include "velkor/tavor/sys/TextAndBytes.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/SgIo.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

void putPointer(uint8_t* b, std::size_t o, const void* p) {
  const uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
  std::memcpy(b + o, &value, sizeof value);
}

// CISS transfer direction: 0 none, 1 write, 2 read, 3 both.
uint8_t cissDirection(EnTransferType direction, uint32_t dataLength) {
  if (dataLength == 0) return 0;
  switch (direction) {
    case TRANSFER_OUT: return 1;
    case TRANSFER_IN: return 2;
    case TRANSFER_IN_OUT: return 3;
    default: return 0;
  }
}

}  // namespace

bool CSMICommandHandler::fixedQuery(OpenDeviceNode& node, int code, std::size_t length) {
  std::memset(work_, 0, length);
  if (!node.isOpen()) return false;
  lastError_ = 0;
  put32le(work_, 0, static_cast<uint32_t>(node.csmiControllerNumber));
  put32le(work_, 4, static_cast<uint32_t>(length));
  put32le(work_, 12, 60);
  if (!SendIOCTL(node.fd, code, work_, lastError_, kIoctlTries)) return false;
  // A driver that refuses the query (say, no such controller number) leaves
  // the structure unfilled: that is a failure, not a zeroed answer.
  return common::ByteView(work_, sizeof work_).u32le(8).value_or(0) == 0;
}

bool CSMICommandHandler::SendDriverInfoCommand(OpenDeviceNode& node) {
  return fixedQuery(node, kCsmiDriverInfo, CsmiDriverInfo::kLength);
}

bool CSMICommandHandler::SendHBAControllerConfigCommand(OpenDeviceNode& node) {
  return fixedQuery(node, kCsmiControllerConfig, CsmiControllerConfig::kLength);
}

bool CSMICommandHandler::SendControllerStatusCommand(OpenDeviceNode& node) {
  return fixedQuery(node, kCsmiControllerStatus, CsmiControllerStatus::kLength);
}

bool CSMICommandHandler::SendCSMICommand(OpenDeviceNode& node, uint32_t code, uint8_t* buffer,
                                         uint32_t size, uint32_t& returnCode) {
  Common::DebugLogger::Log(0x40, "CSMI(Opcode: 0x%08X) BS:%d", code, static_cast<int>(size));
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    Common::DebugLogger::Log(0x40, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", code, lastError_);
    return false;
  }
  lastError_ = 0;
  const common::ByteWriter header(buffer, size);
  put32le(header, 0, static_cast<uint32_t>(node.csmiControllerNumber));
  put32le(header, 4, size);
  put32le(header, 12, 60);
  const bool ok = SendIOCTL(node.fd, static_cast<int>(code), buffer, lastError_, kIoctlTries);
  returnCode = common::ByteView(buffer, size).u32le(8).value_or(0);
  Common::DebugLogger::Log(0x40, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X",
                           code, ok ? "OK" : "Failed", returnCode, lastError_);
  return ok;
}

bool CSMICommandHandler::SendSAControllerConfigCommand(OpenDeviceNode& node) {
  std::memset(work_, 0, 188);
  put32le(work_, 0, static_cast<uint32_t>(node.csmiControllerNumber));
  put32le(work_, 4, 188);
  put32le(work_, 12, 60);
  return false;
}

bool CSMICommandHandler::SendCSMISSPPassthruCommand(OpenDeviceNode& node, EnTransferType direction,
                                                    const CSMIAddress& address, const uint8_t* cdb,
                                                    uint32_t cdbLength, uint8_t* data,
                                                    uint32_t& dataLength, uint8_t* sense,
                                                    uint32_t senseLength, uint8_t& scsiStatus) {
  const bool logging = CheckCommandLogActive();
  if (logging)
    BeginLogPTCSMICommand(address.phyIdentifier, address.sasAddress, direction, cdb, cdbLength,
                          dataLength, senseLength);
  const bool result = sspPassthrough(node, direction, address, cdb, cdbLength, data, dataLength,
                                     sense, senseLength, scsiStatus);
  if (logging) EndLogPTCSMICommand(result, cdb, cdbLength, dataLength, scsiStatus, lastError_);
  return result;
}

bool CSMICommandHandler::sspPassthrough(OpenDeviceNode& node, EnTransferType direction,
                                        const CSMIAddress& address, const uint8_t* cdb,
                                        uint32_t cdbLength, uint8_t* data, uint32_t& dataLength,
                                        uint8_t* sense, uint32_t senseLength,
                                        uint8_t& scsiStatus) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  lastError_ = 0;
  using L = CsmiSsp;
  const uint32_t size = dataLength + static_cast<uint32_t>(L::kData);
  std::vector<uint8_t> buffer(std::size_t{size} + 20, 0);
  uint8_t* b = buffer.data();
  uint32_t flags = 0;
  switch (direction) {
    case TRANSFER_IN: flags = 1; break;
    case TRANSFER_OUT:
    case TRANSFER_IN_OUT:
      flags = 2;
      if (dataLength != 0 && data != nullptr) std::memcpy(b + L::kData, data, dataLength);
      put16le(buffer, 16, 1);
      break;
    case TRANSFER_NONE: flags = 4; break;
    default: break;
  }
  b[L::kPhy] = address.phyIdentifier;
  b[L::kPort] = 0xFF;
  std::memcpy(b + L::kDestination, address.sasAddress, 8);
  if (node.protocol == "4" || node.protocol == "1" || node.protocol == "8")
    std::memcpy(b + L::kLun, address.sasAddress, 8);
  b[L::kCdbLength] = static_cast<uint8_t>(std::min<uint32_t>(cdbLength, 16));
  std::memcpy(b + L::kCdb, cdb, std::min<uint32_t>(cdbLength, 16));
  put32le(buffer, L::kFlags, flags);
  put32le(buffer, L::kDataLength, dataLength);
  uint32_t returnCode = 0;
  if (!SendCSMICommand(node, kCsmiSspPassthrough, b, size, returnCode)) return false;
  if (returnCode != 0) {
    scsiStatus = b[L::kStatus];
    Common::DebugLogger::Log(0x40, "CSMIPT Failed. Code 0x%08X", returnCode);
    // The driver refused the request: nothing reached the device.
    lastError_ = returnCode;
    return false;
  }
  // Never more than the caller's buffer holds.
  const uint32_t moved = std::min(common::ByteView(buffer).u32le(L::kDataBytes).value_or(0), dataLength);
  if ((direction == TRANSFER_IN || direction == TRANSFER_IN_OUT) && moved != 0 && data != nullptr)
    std::memcpy(data, b + L::kData, moved);
  scsiStatus = b[L::kStatus];
  dataLength = moved;
  Common::DebugLogger::Log(0x40, "BSSPStatus = 0x%02X", b[L::kSspStatus]);
  if (b[L::kDataPresent] == 2 && sense != nullptr && senseLength != 0) {
    const uint32_t response = static_cast<uint32_t>(b[L::kResponseLength] << 8 | b[L::kResponseLength + 1]);
    std::memcpy(sense, b + L::kResponse,
                std::min({senseLength, response, static_cast<uint32_t>(L::kResponseSize)}));
  }
  return true;
}

bool CSMICommandHandler::SendCSMISMPPassthruCommand(
    OpenDeviceNode& node, EnTransferType /*direction*/, uint8_t phyIdentifier,
    uint8_t portIdentifier, const uint8_t* sasAddress, uint8_t& frameType, uint8_t& function,
    const uint8_t* request, uint32_t requestLength, uint8_t& functionResult,
    uint8_t& responseByte3, uint8_t* response, uint32_t responseSize, uint8_t& connectionStatus) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  lastError_ = 0;
  using L = CsmiSmp;
  std::vector<uint8_t> buffer(L::kSize, 0);
  uint8_t* b = buffer.data();
  b[L::kPhy] = phyIdentifier;
  b[L::kPort] = portIdentifier;
  std::memcpy(b + L::kDestination, sasAddress, 8);
  put32le(buffer, L::kRequestLength, requestLength);
  b[L::kFrameType] = frameType;
  b[L::kFunction] = function;
  if (request != nullptr)
    std::memcpy(b + L::kRequest, request, std::min<uint32_t>(requestLength, L::kRequestSize));
  uint32_t returnCode = 0;
  if (!SendCSMICommand(node, kCsmiSmpPassthrough, b, L::kSize, returnCode)) return false;
  connectionStatus = b[L::kConnectionStatus];
  if (returnCode != 0) {
    Common::DebugLogger::Log(0x40, "CSMIPT Failed. Code 0x%08X", returnCode);
    lastError_ = returnCode;
    return false;
  }
  frameType = b[L::kResponseFrameType];
  function = b[L::kResponseFunction];
  functionResult = b[L::kFunctionResult];
  responseByte3 = b[L::kResponseByte3];
  // The response field holds 1016 bytes whatever count the driver reports.
  const uint32_t count = std::min({common::ByteView(buffer).u32le(L::kResponseBytes).value_or(0), responseSize,
                                   static_cast<uint32_t>(L::kResponseSize)});
  if (response != nullptr) std::memcpy(response, b + L::kResponse, count);
  return true;
}

bool CSMICommandHandler::SendCISSPassthruMessage(OpenDeviceNode& node, const uint8_t* lunAddress,
                                                 EnTransferType direction,
                                                 const uint8_t* message, uint32_t messageLength,
                                                 uint32_t timeout, uint16_t& commandStatus) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  lastError_ = 0;
  const uint8_t transfer = direction == TRANSFER_READ_MESSAGE    ? 2
                           : direction == TRANSFER_WRITE_MESSAGE ? 1
                                                                 : 0;
  uint8_t byte = 0;
  uint8_t block[kCissPlainSize] = {};
  std::memcpy(block, lunAddress, 8);
  block[8] = static_cast<uint8_t>(messageLength);
  block[9] = static_cast<uint8_t>(transfer * 64 + 33);
  put16le(block, 10, static_cast<uint16_t>(std::clamp<uint32_t>(timeout, 30, 600)));
  std::memcpy(block + 12, message, std::min<uint32_t>(messageLength, 16));
  put16le(block, 76, 1);
  putPointer(block, 80, &byte);
  if (!SendIOCTL(node.fd, kCissPassthrough, block, lastError_, kIoctlTries)) return false;
  commandStatus = common::ByteView(block, sizeof block).u16le(30).value_or(0);
  return true;
}

bool CSMICommandHandler::SendPauseBackgroundActivityCommand(OpenDeviceNode& node,
                                                            const CSMIAddress& address,
                                                            bool pause) {
  uint8_t buffer[112] = {};
  std::memcpy(buffer + kCsmiHeaderSize, address.sasAddress, 8);
  uint32_t returnCode = 0;
  const bool ok = SendCSMICommand(
      node, static_cast<uint32_t>(pause ? kCsmiPauseActivity : kCsmiResumeActivity), buffer, 92,
      returnCode);
  // A driver that refuses the request has paused or resumed nothing.
  if (ok && returnCode != 0) {
    Common::DebugLogger::Log(0x40, "CSMIPT Failed. Code 0x%08X", returnCode);
    lastError_ = returnCode;
    return false;
  }
  return ok;
}

bool CSMICommandHandler::SendCISSPassthruCommand(OpenDeviceNode& node, const uint8_t* lunAddress,
                                                 EnTransferType direction, const uint8_t* cdb,
                                                 uint32_t cdbLength, uint32_t timeout,
                                                 uint8_t* data, uint32_t dataLength,
                                                 uint8_t* sense, uint32_t senseLength,
                                                 uint8_t& scsiStatus, uint16_t& commandStatus) {
  (void)flag_;
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  lastError_ = 0;
  const bool logging = CheckCommandLogActive();
  if (logging) BeginLogPTSCSICommand(direction, cdb, cdbLength, dataLength, senseLength);
  const bool result = cissPassthrough(node, lunAddress, direction, cdb, cdbLength, timeout, data,
                                      dataLength, sense, senseLength, scsiStatus, commandStatus);
  if (logging) EndLogPTSCSICommand(result, cdb, cdbLength, dataLength, lastError_);
  return result;
}

bool CSMICommandHandler::cissPassthrough(OpenDeviceNode& node, const uint8_t* lunAddress,
                                         EnTransferType direction, const uint8_t* cdb,
                                         uint32_t cdbLength, uint32_t timeout, uint8_t* data,
                                         uint32_t dataLength, uint8_t* sense, uint32_t senseLength,
                                         uint8_t& scsiStatus, uint16_t& commandStatus) {
  const uint8_t transfer = cissDirection(direction, dataLength);
  if (node.isBsg) {
    const uint64_t ms = std::max<uint64_t>(uint64_t{timeout} * 1000 + 1, 30000);
    const EnTransferType bsgDirection = transfer == 2   ? TRANSFER_IN
                                        : transfer == 1 ? TRANSFER_OUT
                                        : transfer == 3 ? TRANSFER_IN_OUT
                                                        : TRANSFER_NONE;
    const SgIoResult r = SendSgIo(node.fd, true, bsgDirection, cdb, cdbLength, data, dataLength,
                                  sense, senseLength, static_cast<uint32_t>(ms));
    lastError_ = r.error;
    if (!r.ok) return false;
    scsiStatus = r.status;
    commandStatus = static_cast<uint16_t>(r.transport);
    return true;
  }

  // The plain form has a 16-bit size field: anything larger takes the big form.
  const bool big = dataLength >= kCissBigThreshold || dataLength > 0xFFFF;
  uint8_t block[kCissBigSize] = {};
  std::memcpy(block, lunAddress, 8);
  block[8] = static_cast<uint8_t>(cdbLength);
  block[9] = static_cast<uint8_t>(transfer * 64 + 32);
  put16le(block, 10, static_cast<uint16_t>(std::clamp<uint32_t>(timeout, 30, 600)));
  std::memcpy(block + 12, cdb, std::min<uint32_t>(cdbLength, 16));
  if (big) {
    uint32_t chunk = (dataLength / 31 + 1023) / 1024 * 1024;
    if (chunk == 0) chunk = 1024;
    put32le(block, 76, chunk);
    put32le(block, 80, dataLength);
    putPointer(block, 88, data);
  } else {
    put16le(block, 76, static_cast<uint16_t>(dataLength));
    putPointer(block, 80, data);
  }
  if (!SendIOCTL(node.fd, big ? kCissBigPassthrough : kCissPassthrough, block, lastError_,
                 kIoctlTries))
    return false;
  scsiStatus = block[28];
  commandStatus = common::ByteView(block, sizeof block).u16le(30).value_or(0);
  if (sense != nullptr && senseLength != 0)
    std::memcpy(sense, block + 44, std::min<uint32_t>(senseLength, 32));
  if ((direction == TRANSFER_IN || direction == TRANSFER_IN_OUT) && dataLength != 0)
    LogCommandData(64, cdb, cdbLength, data, static_cast<int>(dataLength));
  return true;
}

}  // namespace SysMod
}  // namespace Core
